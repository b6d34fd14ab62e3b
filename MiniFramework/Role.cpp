/*
 * Runs script steps on actors and keeps a static register that maps an object name to its live
 * actor. A node enters through ActiveAction, which finds the actor and shows it if hidden; Step
 * then waits, copies the node into the actor's fields and applies animation, sound, scale and
 * speech. For the two position drive types Move follows, and Finish hands over the follow-ups and
 * applies the ending. The fields hold one step at a time, so a newer step replaces the older one's
 * values. Mark and ResetToMark save and restore a revive point, while ResetInit returns to the
 * state found in Awake.
 */
#include "MiniFramework/Role.h"

#include <utility>

#include "MiniFramework/CameraController.h"
#include "MiniFramework/LevelScriptText.h"
#include "MiniFramework/TalkView.h"
#include "MiniFramework/UIManager.h"
#include "data/Common.h"
#include "data/tables/SoundTemplate.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/StringFormat.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/world/Animator.h"
#include "engine/world/ParticleSystem.h"
#include "engine/world/Renderer.h"

using engine::Debug;
using engine::Vector3;

namespace MiniFramework {

namespace {

// Names that mean "no animation switch": nothing to turn off.
bool IsSwitch(const std::string& name) {
    return !name.empty() && name != "NONE" && name != "default";
}

}  // namespace

void Role::Awake() {
    trs = transform();
    id = gameObject()->name;
    initPos = trs->LocalPosition();
    initScale = trs->LocalScale();
    ani = GetComponent<engine::Animator>();
    if (ani) {
        aniLayer = aniDefaultLayer;
        curAni = "default";
        ani->SetLayerWeight(aniLayer, 1);
    }
    ea = GetComponent<EventAction>();
    // An entry whose actor is gone counts as free, so a new actor of that name can take it over. A
    // live one keeps its place.
    auto found = roles.find(id);
    if ((found == roles.end() || !found->second) && isAddToDic) {
        roles[id] = this;
        isAddToDic = false;
    }
    gameObject()->SetActive(isActive);
}

void Role::OnDestroy() {
    StopAllSounds();
    MoveTween.Kill();
    auto found = roles.find(id);
    // A second actor of the same name was never registered, so its end must not remove the first
    // one's entry.
    if (found != roles.end() && found->second.Get() == this) roles.erase(found);
}

void Role::Update() {
    if (loopSounds.empty()) return;
    // Without a camera the last known position stays in use. With the camera at x = 50, an actor
    // left of x = 30 falls silent, one-shot sounds included.
    if (CameraController* camera = CameraController::Instanse()) cameraPos = camera->transform()->Position();
    if (trs->Position().x < cameraPos.x - kCullDistance) StopAllSounds();
}

bool Role::TryGet(const RoleAction& node, Role*& role) {
    auto found = roles.find(node.k);
    role = found != roles.end() ? found->second.Get() : nullptr;
    if (!role) {
        Debug::LogWarning("not find the key:" + node.k);
        return false;
    }
    return true;
}

// The same lookup as TryGet, but silent: null for an unknown key or a destroyed actor.
Role* Role::GetRoleByLogicKey(const std::string& key) {
    auto found = roles.find(key);
    return found != roles.end() ? found->second.Get() : nullptr;
}

// Empties the register only; the actors themselves, their moves and their sounds are left alone.
void Role::ClearAll() {
    roles.clear();
}

void Role::ResetAll() {
    // Copy: a reset can show an actor, and showing must not disturb the walk.
    std::vector<engine::Ref<Role>> all;
    for (auto& [key, role] : roles) all.push_back(role);
    for (auto& role : all)
        if (role) role->ResetInit();
}

void Role::ActiveAction(const RoleAction& node, FollowUps onFinished) {
    Role* role = nullptr;
    if (!TryGet(node, role)) return;
    if (role->gameObject()->ActiveInHierarchy()) {
        role->PlayAction(node, std::move(onFinished));
        return;
    }
    // Shown off stage for a frame first, so that its animator and renderers settle before it appears.
    Vector3 pos = role->trs->LocalPosition();
    role->trs->SetLocalPosition(kOffStage);
    role->gameObject()->SetActive(true);
    role->StartCoroutine(role->ShowThenPlay(pos, node, std::move(onFinished)));
}

// The node is taken by value because the routine outlives the call, and with it the caller's
// reference.
engine::Routine Role::ShowThenPlay(Vector3 pos, RoleAction node, FollowUps onFinished) {
    co_await engine::NextFrame{};
    trs->SetLocalPosition(pos);
    PlayAction(node, std::move(onFinished));
}

void Role::PlayAction(const RoleAction& node, FollowUps onFinished) {
    if (!ani) ani = GetComponent<engine::Animator>();
    StartCoroutine(Step(node, std::move(onFinished)));
}

engine::Routine Role::Step(RoleAction node, FollowUps onFinished) {
    co_await engine::WaitForSeconds{node.de};
    if (auto* mesh = GetComponent<engine::Renderer>()) mesh->sortingOrder = node.Layer;
    if (ani) {
        // The old switch goes off before the new one goes on, so repeating a name, such as "walk"
        // after "walk", still ends with it on. An empty name or "NONE" raises no layer, which
        // leaves the previous layer at weight 0.
        ani->SetLayerWeight(aniLayer, 0);
        if (IsSwitch(curAni)) ani->SetBool(curAni, false);
        aniLayer = node.al;
        curAni = node.an;
        if (!curAni.empty() && curAni != "NONE") {
            ani->SetBool(curAni, true);
            ani->SetLayerWeight(aniLayer, 1);
        }
    } else {
        // The name is kept even without an animator, because the "CustomAction" test below depends
        // on it.
        curAni = node.an;
    }
    if (!node.au.empty()) PlayAudio(node.au);
    if (curAni == "CustomAction") {
        if (ea)
            ea->PlayAction();
        else
            Debug::LogError("Role " + id + ": \"CustomAction\" needs an EventAction on the actor");
    }

    // From the initial scale, so mirroring twice stays mirrored.
    Vector3 scale = initScale;
    if (node.re) scale.x = -scale.x;
    trs->SetLocalScale(scale);

    actions = node.act;
    duration = node.d;
    moveDriveType = node.moveDriveType;
    moveDelay = node.mde;
    // Empty or unreadable text leaves the speed at zero, which Move in speed mode treats as
    // arriving at once.
    speed = {};
    if (!node.s.empty()) {
        std::optional<engine::Vector2> parsed = LevelScriptText::ParsePosition(node.s, 0);
        if (parsed) speed = *parsed;
    }
    desType = node.dey;
    TipFlip = node.TipFlip;
    tips = node.tip;

    Vector3 here = trs->LocalPosition();
    // The target is in local space and defaults to the present place. In time mode a step without
    // a target therefore still lasts its duration before its follow-ups run. The depth z is kept
    // in either case.
    TargetPos = here;
    if (!node.TargetPos.empty()) {
        if (std::optional<engine::Vector2> target = LevelScriptText::ParsePosition(node.TargetPos, here.y))
            TargetPos = {target->x, target->y, here.z};
    }

    // The step's own follow-ups travel with its move: a later step of this actor overwrites `actions`,
    // and must not have its follow-ups run by this step's move.
    if (moveDriveType == MoveDriveType::TIME_POSITION || moveDriveType == MoveDriveType::SPEED_POSITION)
        StartCoroutine(Move(node.act, onFinished));

    if (!tips.empty())
        UIManager::OpenWindow<TalkView>(
            -1, {tips, static_cast<engine::Transform*>(trs.Get()), node.TipDuration, TipFlip});
}

// Plays the stored move after its delay. Only one tween exists per actor, so a new move replaces a
// running one from wherever the actor stands.
engine::Routine Role::Move(std::vector<int> followUps, FollowUps onFinished) {
    co_await engine::WaitForSeconds{moveDelay};
    // Killed without completing: the killed step's follow-ups never run.
    MoveTween.Kill();
    float seconds = duration;
    if (moveDriveType == MoveDriveType::SPEED_POSITION) {
        float rate = speed.Magnitude();
        if (rate <= 0) {
            // No speed: the move ends at once rather than never.
            trs->SetLocalPosition(TargetPos);
            Finish(followUps, onFinished);
            co_return;
        }
        // Only the length of the speed counts: "3:4" gives 5, so a distance of 20 takes 4 seconds.
        seconds = (TargetPos - trs->LocalPosition()).Magnitude() / rate;
    }
    // The tween holds a weak handle that is tested on completion, rather than relying on the actor
    // still being there.
    engine::Ref<Role> self(this);
    MoveTween = engine::DOLocalMove(trs.Get(), TargetPos, seconds)
                    .SetEase(engine::Ease::Linear)
                    .OnComplete([self, followUps = std::move(followUps), onFinished = std::move(onFinished)] {
                        if (self) self->Finish(followUps, onFinished);
                    });
}

void Role::Finish(const std::vector<int>& followUps, const FollowUps& onFinished) {
    // Follow-ups go first and the ending second. An empty list or a missing callback skips only
    // the hand-over; the ending is still applied.
    if (!followUps.empty() && onFinished) onFinished(followUps);
    DoFinished(desType);
}

// Looping sounds stop for every type, even NONE. One-shot sounds play out unless the type is
// DEFAULT.
void Role::DoFinished(RoleAction::DestroyType type) {
    if (type == RoleAction::DestroyType::PARTICLE) {
        if (auto* particles = GetComponent<engine::ParticleSystem>()) {
            // The rate is saved so that ResetInit can give it back; emissionStopped tells it that
            // there is something to restore.
            initRateOverTime = particles->rateOverTime;
            particles->rateOverTime = 0;
            emissionStopped = true;
        }
    } else if (type == RoleAction::DestroyType::DEFAULT) {
        StopAllSounds();
        gameObject()->SetActive(false);
    }
    StopSounds(loopSounds);
}

// Text that cannot be parsed, or a key without a row in the sound table, plays nothing and logs
// nothing. The row also decides whether the sound loops, and so which list its id joins.
void Role::PlayAudio(const std::string& sound) {
    std::optional<LevelScriptText::Sound> parsed = LevelScriptText::ParseSound(sound);
    if (!parsed) return;
    const std::string key = parsed->Key();
    const SoundTemplate* row = SoundTemplate::Dic().Find(key);
    if (!row) return;
    if (parsed->delay > 0) {
        StartCoroutine(PlayLater(key, parsed->delay, row->IsLoop));
        return;
    }
    Remember(Common::PlaySoundEffect(key), row->IsLoop);
}

engine::Routine Role::PlayLater(std::string key, float delay, bool loop) {
    co_await engine::WaitForSeconds{delay};
    Remember(Common::PlaySoundEffect(key), loop);
}

void Role::Remember(int soundId, bool loop) {
    if (soundId < 0) return;  // nothing played
    (loop ? loopSounds : unloopSounds).push_back(soundId);
}

void Role::StopSounds(std::vector<int>& ids) {
    for (int soundId : ids) Common::StopSoundEffect(soundId);
    // Cleared so that an id already stopped is not stopped again by a later call.
    ids.clear();
}

void Role::StopAllSounds() {
    StopSounds(loopSounds);
    StopSounds(unloopSounds);
}

// Records what ResetToMark needs, replacing any earlier mark.
void Role::Mark(const StateNameMap* stateNames) {
    RelifeData mark;
    if (auto* mesh = GetComponent<engine::Renderer>()) mark.meshLayer = mesh->sortingOrder;
    const bool visible = gameObject()->ActiveInHierarchy();
    if (ani && visible) {
        const std::vector<std::string>* listed = nullptr;
        if (stateNames) {
            auto entry = stateNames->find(id);
            if (entry != stateNames->end()) listed = &entry->second;
        }
        if (listed) {
            engine::AnimatorStateInfo info = ani->GetCurrentAnimatorStateInfo(aniLayer);
            // The state can only be tested name by name, so only listed names can be recorded.
            // Without a match the mark's state stays empty, and ResetToMark then leaves the
            // animator alone.
            for (const std::string& state : *listed) {
                if (info.IsName(state)) {
                    mark.state = state;
                    break;
                }
            }
        } else {
            Debug::LogError(engine::Format("<color='red'>不能配置中发现动画状态信息，key：{0}</color>", id));
        }
    }
    mark.pos = trs->LocalPosition();
    mark.scale = trs->LocalScale();
    mark.layer = aniLayer;
    mark.isActive = visible;
    markItem = mark;
    if (ea) ea->Mark();
}

// Does nothing until Mark has been called once. The mark is kept, so the same point can be
// restored repeatedly.
void Role::ResetToMark() {
    if (!markItem) return;
    const RelifeData mark = *markItem;
    trs->SetLocalPosition(mark.pos);
    trs->SetLocalScale(mark.scale);
    if (auto* mesh = GetComponent<engine::Renderer>()) mesh->sortingOrder = mark.meshLayer;
    if (ani && !mark.state.empty() && gameObject()->ActiveInHierarchy()) {
        if (IsSwitch(curAni)) ani->SetBool(curAni, false);
        ani->SetLayerWeight(mark.layer, 1);
        ani->Play(mark.state, mark.layer, 0);
        StartCoroutine(FadeOtherLayers(mark.layer));
    }
    if (ea) ea->ResetToMark();
    gameObject()->SetActive(mark.isActive);
}

engine::Routine Role::FadeOtherLayers(int keep) {
    co_await engine::WaitForSeconds{kRestoreWeightDelay};
    if (!ani) co_return;
    // With three layers and keep = 1, layers 0 and 2 drop to weight 0. The animator is tested
    // again above because it may vanish during the wait.
    for (int layer = 0; layer < ani->LayerCount(); ++layer)
        if (layer != keep) ani->SetLayerWeight(layer, 0);
}

void Role::ResetInit() {
    // Comes first so that waiting steps, delayed moves and delayed sounds cannot act on the actor
    // once it is reset. The revive mark is not cleared here.
    StopAllCoroutines();
    trs->SetLocalPosition(initPos);
    trs->SetLocalScale(initScale);
    gameObject()->SetActive(false);
    gameObject()->SetActive(isActive);
    if (ani && !curAni.empty()) {
        ani->SetLayerWeight(aniLayer, 1);
        // Must run before curAni is cleared below, since the name is what tells which switch to
        // turn off.
        if (IsSwitch(curAni)) ani->SetBool(curAni, false);
    }
    if (ea) ea->MyReset();
    actions.clear();
    moveDelay = 0;
    curAni.clear();
    speed = {};
    // Only an emission this actor stopped gets its rate back; one never stopped keeps its own.
    if (emissionStopped) {
        if (auto* particles = GetComponent<engine::ParticleSystem>())
            particles->rateOverTime = initRateOverTime;
        emissionStopped = false;
    }
    StopAllSounds();
    // A tween is not a routine, so StopAllCoroutines does not cover it; left running, it would
    // pull the actor away from initPos again.
    MoveTween.Kill();
}

// Does not touch curAni, so a later Step will not turn this switch off by itself.
void Role::SetAni(const std::string& name) {
    if (ani) ani->SetBool(name, true);
}

void Role::SetAniLayer(int layer) {
    if (ani) ani->SetLayerWeight(layer, 1);
}

}  // namespace MiniFramework
