/*
 * Runs a layered state machine per animator over a controller read from JSON, and shows the result
 * as sprite frames, skeleton tracks or both. Parse builds the controller; EnsureInit copies its
 * parameter defaults and default states into the animator's own maps and layers_, whose indices
 * match the controller's layers. Update scales the frame time and calls Advance, which moves the
 * layer clocks, takes transitions and ends in ApplyFrame. Play, CrossFade and Rebind also end in
 * ApplyFrame, so their effect shows without waiting for the next update. State times are kept in
 * seconds and turned into fractions of the clip length only where needed.
 */
#include "engine/world/Animator.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/data/Json.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonAnimator.h"
#include "engine/world/Renderer.h"

namespace engine {

// The first clip of a repeated name wins. The pointer leads into animationClips, so it must not be
// kept across a change to that list.
const AnimationClip* AnimatorController::FindClip(const std::string& clipName) const {
    for (const auto& c : animationClips)
        if (c.name == clipName) return &c;
    return nullptr;
}

// Sprites are loaded on first use and kept by clip name. A kept list is reused only while its size
// equals the clip's frame count.
const std::vector<std::shared_ptr<Sprite>>& AnimatorController::FrameSprites(
    const AnimationClip& clip) const {
    auto it = frameSprites_.find(clip.name);
    if (it != frameSprites_.end() && it->second.size() == clip.frames.size()) return it->second;
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (const std::string& path : clip.frames) {
        // Asking only for paths that exist keeps a missing frame to this one line.
        std::shared_ptr<Sprite> sprite = Resources::Exists(path) ? Resources::Load<Sprite>(path) : nullptr;
        if (!sprite)
            Debug::LogWarning("Animator controller " + name + ": clip " + clip.name + " has no sprite " +
                              path + "; that frame is skipped");
        // A null is stored for a missing frame too: it keeps each sprite at its frame's index, and
        // the full size lets the check above reuse the list, so the warning is not logged on each
        // draw.
        sprites.push_back(std::move(sprite));
    }
    return frameSprites_[clip.name] = std::move(sprites);
}

bool AnimatorController::HasFrames() const {
    for (const auto& c : animationClips)
        if (!c.frames.empty()) return true;
    return false;
}

// Returns null both for text that is not a JSON object and for anything that throws inside the try
// block: a missing required name, a value of the wrong type or an unknown condition mode. A
// half-read controller is thus not handed out. Absent optional fields take the defaults given at
// each read.
std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& text,
                                                              const std::string& name) {
    nlohmann::json j;
    if (!engine::Json::Parse(text, j) || !j.is_object()) {
        Debug::LogError("Animator controller " + name + " is not valid JSON");
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    try {
        // The name in the JSON replaces the argument on the controller, while the messages here
        // keep using the argument.
        c->name = j.value("name", name);
        for (const auto& jc : j.value("clips", nlohmann::json::array())) {
            AnimationClip clip;
            clip.name = jc.at("name").get<std::string>();
            clip.length = jc.value("length", 1.0f);
            clip.loop = jc.value("loop", true);
            if (auto jf = jc.find("frames"); jf != jc.end()) {
                // The list is taken whole or not at all: one entry that is not a string, as in
                // ["a", 3], leaves the clip without frames. The clip itself stays, so its length
                // and loop still serve the states.
                bool paths = jf->is_array();
                for (const auto& frame : paths ? *jf : nlohmann::json::array())
                    paths = paths && frame.is_string();
                if (paths)
                    for (const auto& frame : *jf) clip.frames.push_back(frame.get<std::string>());
                else
                    Debug::LogWarning("Animator controller " + name + ": the frames of clip " + clip.name +
                                      " are not a list of sprite paths; it shows none");
            }
            c->animationClips.push_back(std::move(clip));
        }
        for (const auto& jp : j.value("parameters", nlohmann::json::array())) {
            AnimatorParameter p;
            p.name = jp.at("name").get<std::string>();
            std::string type = jp.value("type", "bool");
            if (type == "float") {
                p.type = AnimatorControllerParameterType::Float;
                p.defaultFloat = jp.value("default", 0.0f);
            } else if (type == "int") {
                p.type = AnimatorControllerParameterType::Int;
                p.defaultInt = jp.value("default", 0);
            } else if (type == "trigger") {
                p.type = AnimatorControllerParameterType::Trigger;
            } else {
                // An unrecognized type name also ends up here, as a bool.
                p.type = AnimatorControllerParameterType::Bool;
                p.defaultBool = jp.value("default", false);
            }
            c->parameters.push_back(p);
        }
        static const std::map<std::string, AnimatorConditionMode> modes = {
            {"if", AnimatorConditionMode::If},           {"ifnot", AnimatorConditionMode::IfNot},
            {"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less},
            {"equals", AnimatorConditionMode::Equals},   {"notequal", AnimatorConditionMode::NotEqual}};
        for (const auto& jl : j.value("layers", nlohmann::json::array())) {
            AnimatorLayer l;
            l.name = jl.value("name", "Base Layer");
            l.defaultWeight = jl.value("weight", 1.0f);
            for (const auto& js : jl.value("states", nlohmann::json::array())) {
                AnimatorState s;
                s.name = js.at("name").get<std::string>();
                // A state without a clip plays the one of its own name: state "run" looks for clip
                // "run".
                s.clip = js.value("clip", s.name);
                s.speed = js.value("speed", 1.0f);
                l.states.push_back(s);
            }
            // The first state listed is the default when none is named; a layer without states
            // gets an empty name.
            l.defaultState = jl.value("defaultState", l.states.empty() ? "" : l.states.front().name);
            for (const auto& jt : jl.value("transitions", nlohmann::json::array())) {
                AnimatorTransition t;
                t.from = jt.value("from", "");
                // Both "any" and a missing "from" are stored as an empty name, which Advance reads
                // as a transition from any state.
                if (t.from == "any") t.from.clear();
                t.to = jt.at("to").get<std::string>();
                t.hasExitTime = jt.value("hasExitTime", false);
                // The exit time is a fraction of the state's length, whereas the duration below is
                // in seconds.
                t.exitTime = jt.value("exitTime", 1.0f);
                t.duration = jt.value("duration", 0.0f);
                for (const auto& jc : jt.value("conditions", nlohmann::json::array())) {
                    AnimatorCondition cond;
                    cond.parameter = jc.at("param").get<std::string>();
                    auto m = modes.find(jc.value("mode", "if"));
                    // The throw lands in the catch below, so one misspelled mode rejects the whole
                    // controller.
                    if (m == modes.end()) throw std::runtime_error("unknown condition mode");
                    cond.mode = m->second;
                    cond.threshold = jc.value("threshold", 0.0f);
                    t.conditions.push_back(cond);
                }
                l.transitions.push_back(t);
            }
            c->layers.push_back(l);
        }
    } catch (const std::exception& e) {
        Debug::LogError("Animator controller " + name + " is malformed: " + e.what());
        return nullptr;
    }
    return c;
}

// The setters and play calls run EnsureInit themselves, so they may be used before this.
void Animator::Awake() {
    EnsureInit();
}

// Rebuilds the runtime state when the controller pointer differs from the one last set up, or when
// forced. Values set earlier are lost then, even for parameters of the same name in the new
// controller. Without a controller the maps and layers stay empty.
void Animator::EnsureInit(bool force) {
    if (!force && initFor_ == runtimeAnimatorController) return;
    initFor_ = runtimeAnimatorController;
    floats_.clear();
    ints_.clear();
    bools_.clear();
    layers_.clear();
    if (!initFor_) return;
    for (const auto& p : initFor_->parameters) {
        switch (p.type) {
            case AnimatorControllerParameterType::Float:
                floats_[p.name] = p.defaultFloat;
                break;
            case AnimatorControllerParameterType::Int:
                ints_[p.name] = p.defaultInt;
                break;
            // Triggers share bools_ with the bools, which lets ConditionsHold test both the same
            // way.
            default:
                bools_[p.name] = p.defaultBool;
                break;
        }
    }
    for (const auto& l : initFor_->layers) {
        LayerState state;
        state.state = l.defaultState;
        state.weight = l.defaultWeight;
        layers_.push_back(std::move(state));
    }
}

// Name and type must both match, otherwise the setter drops its value after a warning. Without a
// controller it refuses silently.
bool Animator::CheckParameter(const std::string& name, AnimatorControllerParameterType type) const {
    if (!initFor_) return false;
    for (const auto& p : initFor_->parameters)
        if (p.name == name && p.type == type) return true;
    Debug::LogWarning("Animator of " + ObjectName() + " has no parameter " + name + " of that type");
    return false;
}

void Animator::SetBool(const std::string& n, bool v) {
    // Setting up comes before the write: after a controller swap, a later EnsureInit would clear
    // the value again.
    EnsureInit();
    if (CheckParameter(n, AnimatorControllerParameterType::Bool)) bools_[n] = v;
}
// The getters read the maps as they stand, without setting up first; an unknown name gives false
// or zero. A trigger that is still waiting reads as true.
bool Animator::GetBool(const std::string& n) const {
    auto it = bools_.find(n);
    return it != bools_.end() && it->second;
}
void Animator::SetFloat(const std::string& n, float v) {
    EnsureInit();
    if (CheckParameter(n, AnimatorControllerParameterType::Float)) floats_[n] = v;
}
float Animator::GetFloat(const std::string& n) const {
    auto it = floats_.find(n);
    return it == floats_.end() ? 0 : it->second;
}
void Animator::SetInteger(const std::string& n, int v) {
    EnsureInit();
    if (CheckParameter(n, AnimatorControllerParameterType::Int)) ints_[n] = v;
}
int Animator::GetInteger(const std::string& n) const {
    auto it = ints_.find(n);
    return it == ints_.end() ? 0 : it->second;
}
// The trigger stays set until Advance takes a transition that names it, ResetTrigger clears it or
// the state is rebuilt.
void Animator::SetTrigger(const std::string& n) {
    EnsureInit();
    if (CheckParameter(n, AnimatorControllerParameterType::Trigger)) bools_[n] = true;
}
void Animator::ResetTrigger(const std::string& n) {
    EnsureInit();
    if (CheckParameter(n, AnimatorControllerParameterType::Trigger)) bools_[n] = false;
}
// Asks the assigned controller rather than the one set up, so it answers correctly before
// EnsureInit has run. The type is not compared.
bool Animator::HasParameter(const std::string& n) const {
    if (!runtimeAnimatorController) return false;
    for (const auto& p : runtimeAnimatorController->parameters)
        if (p.name == n) return true;
    return false;
}

// Also serves as the range check for layer: a bad index or no controller gives null. The state
// belongs to the controller.
const AnimatorState* Animator::FindState(int layer, const std::string& name) const {
    if (!initFor_ || layer < 0 || layer >= static_cast<int>(initFor_->layers.size())) return nullptr;
    for (const auto& s : initFor_->layers[static_cast<size_t>(layer)].states)
        if (s.name == name) return &s;
    return nullptr;
}

// Seconds at normal speed; zero when the state or its clip is missing, which callers must check
// before dividing.
float Animator::StateLength(int layer, const std::string& name) const {
    const AnimatorState* s = FindState(layer, name);
    if (!s) return 0;
    const AnimationClip* clip = initFor_->FindClip(s->clip);
    return clip ? clip->length : 0;
}

bool Animator::HasState(int layer, const std::string& state) const {
    // Setup is lazy, so even a const query may be the first to need it.
    const_cast<Animator*>(this)->EnsureInit();
    return FindState(layer, state) != nullptr;
}

// The layer index must be valid, as it is not checked here. The start time is given as a fraction:
// 0.5 in a clip of 2 seconds starts at 1 second.
void Animator::Enter(int layer, const std::string& state, float normalizedTime, float transition) {
    auto& l = layers_[static_cast<size_t>(layer)];
    if (transition > 0) {
        // The outgoing state and its clock must be saved before they are overwritten below, since
        // the fade goes on playing them.
        l.previous = l.state;
        l.previousTime = l.time;
    } else {
        l.previous.clear();
    }
    l.transitionLength = transition;
    l.state = state;
    l.time = normalizedTime * StateLength(layer, state);
    l.transitionLeft = transition;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    PlayQuietly(state, layer, normalizedTime);
    ApplyFrame();
}

// Switches state without drawing, so that CrossFade can add its fade before anything is shown. A
// negative layer means the first one that has the state; an unknown state changes nothing but logs
// a warning.
void Animator::PlayQuietly(const std::string& state, int layer, float normalizedTime) {
    EnsureInit();
    if (layer < 0) {
        for (int i = 0; i < LayerCount(); ++i)
            if (FindState(i, state)) {
                layer = i;
                break;
            }
    }
    if (layer < 0 || !FindState(layer, state)) {
        Debug::LogWarning("Animator of " + ObjectName() + ": no state named " + state);
        return;
    }
    Enter(layer, state, normalizedTime, 0);
}

void Animator::CrossFade(const std::string& state, float duration, int layer) {
    EnsureInit();
    // PlayQuietly enters the state as a hard cut and clears the previous one, so the outgoing
    // states and times are taken from this copy. A duration of 0 leaves transitionLeft at 0, which
    // the drawing code treats as a plain cut.
    std::vector<LayerState> before = layers_;
    PlayQuietly(state, layer, 0);
    for (int i = 0; i < LayerCount(); ++i) {
        auto& l = layers_[static_cast<size_t>(i)];
        if (l.state != state || l.time != 0) continue;
        l.transitionLeft = duration;
        l.transitionLength = duration;
        l.previous = before[static_cast<size_t>(i)].state;
        l.previousTime = before[static_cast<size_t>(i)].time;
    }
    ApplyFrame();
}

void Animator::CrossFadeNormalized(const std::string& state, float normalizedTransition, int layer) {
    EnsureInit();
    int target = layer;
    for (int i = 0; target < 0 && i < LayerCount(); ++i)
        if (FindState(i, state)) target = i;
    CrossFade(state, std::max(0.0f, normalizedTransition) * StateLength(std::max(target, 0), state), layer);
}

// Forced, so that parameters and layers return to their defaults even though the controller is the
// same.
void Animator::Rebind() {
    EnsureInit(true);
    ApplyFrame();
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    const_cast<Animator*>(this)->EnsureInit();
    AnimatorStateInfo info;
    if (layer < 0 || layer >= LayerCount()) return info;
    const auto& l = layers_[static_cast<size_t>(layer)];
    info.name = l.state;
    info.length = StateLength(layer, l.state);
    const AnimatorState* s = FindState(layer, l.state);
    const AnimationClip* clip = s ? initFor_->FindClip(s->clip) : nullptr;
    info.loop = clip && clip->loop;
    info.normalizedTime = info.length > 0 ? l.time / info.length : 0;
    // A looping state keeps counting, so 2.5 means halfway through the third round; one that does
    // not loop stops at 1. A state without a clip counts as not looping and reports 0.
    if (!info.loop && info.normalizedTime > 1) info.normalizedTime = 1;
    return info;
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && layers_[static_cast<size_t>(layer)].transitionLeft > 0;
}

int Animator::LayerCount() const {
    return static_cast<int>(layers_.size());
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < LayerCount() ? layers_[static_cast<size_t>(layer)].weight : 0;
}

void Animator::SetLayerWeight(int layer, float weight) {
    EnsureInit();
    if (layer < 0 || layer >= LayerCount()) return;
    // Stored as given: DriveSkeleton clamps it to 0..1, and the sprite choice only asks whether it
    // is above 0.
    layers_[static_cast<size_t>(layer)].weight = weight;
    ApplyFrame();
}

// All conditions must hold, so an empty list passes. A parameter in none of the maps fails, as
// does a mode that does not suit its type, such as Greater on a bool.
bool Animator::ConditionsHold(const AnimatorTransition& t) {
    for (const auto& c : t.conditions) {
        bool ok = false;
        if (bools_.count(c.parameter)) {
            bool v = bools_[c.parameter];
            ok = c.mode == AnimatorConditionMode::If ? v
                                                     : (c.mode == AnimatorConditionMode::IfNot ? !v : false);
        } else if (ints_.count(c.parameter)) {
            int v = ints_[c.parameter];
            // The threshold loses its fraction: 2.7 becomes 2, so Greater holds from 3 on.
            int th = static_cast<int>(c.threshold);
            switch (c.mode) {
                case AnimatorConditionMode::Greater:
                    ok = v > th;
                    break;
                case AnimatorConditionMode::Less:
                    ok = v < th;
                    break;
                case AnimatorConditionMode::Equals:
                    ok = v == th;
                    break;
                case AnimatorConditionMode::NotEqual:
                    ok = v != th;
                    break;
                default:
                    break;
            }
        } else if (floats_.count(c.parameter)) {
            float v = floats_[c.parameter];
            // Floats know only Greater and Less; Equals and NotEqual fail.
            ok = c.mode == AnimatorConditionMode::Greater
                     ? v > c.threshold
                     : (c.mode == AnimatorConditionMode::Less ? v < c.threshold : false);
        }
        if (!ok) return false;
    }
    return true;
}

// Clocks move before transitions are checked, so an exit time reached in this step counts at once.
// Drawing comes last and shows the states just entered.
void Animator::Advance(float seconds) {
    EnsureInit();
    if (!initFor_) return;
    for (int i = 0; i < LayerCount(); ++i) {
        auto& l = layers_[static_cast<size_t>(i)];
        const AnimatorState* s = FindState(i, l.state);
        l.time += seconds * (s ? s->speed : 1.0f);
        if (l.transitionLeft > 0) {
            // The outgoing state keeps moving at its own speed during the fade, but the fade
            // itself runs down in plain seconds, whatever the speed of either state.
            const AnimatorState* from = FindState(i, l.previous);
            l.previousTime += seconds * (from ? from->speed : 1.0f);
            l.transitionLeft = std::max(0.0f, l.transitionLeft - seconds);
        }
        // Any-state transitions first, then those of the current state; one per layer per step.
        const auto& layer = initFor_->layers[static_cast<size_t>(i)];
        for (int pass = 0; pass < 2; ++pass) {
            bool taken = false;
            for (const auto& t : layer.transitions) {
                bool anyState = t.from.empty();
                if ((pass == 0) != anyState) continue;
                if (!anyState && t.from != l.state) continue;
                // Without this, an unconditional any-state transition with an exit time would keep
                // restarting the state it leads to. With conditions, a state may re-enter itself.
                if (anyState && t.to == l.state && t.conditions.empty()) continue;
                if (t.hasExitTime) {
                    float len = StateLength(i, l.state);
                    // The time is not wrapped for loops: with a length of 2 and an exit time of
                    // 0.75 the way opens at 1.5 seconds and stays open in later rounds. A state
                    // without length cannot meet an exit time.
                    if (len <= 0 || l.time / len < t.exitTime) continue;
                }
                // With neither conditions nor an exit time there is nothing to wait for, and the
                // transition would fire at once; it is ignored instead.
                if (t.conditions.empty() && !t.hasExitTime) continue;
                // Checked last, so triggers are used up only when the transition is certain.
                // Layers go in order, so a trigger spent by a lower layer is already false for
                // those after it.
                if (!ConditionsHold(t)) continue;
                // Triggers are used up by the transition that read them.
                for (const auto& c : t.conditions)
                    for (const auto& p : initFor_->parameters)
                        if (p.name == c.parameter && p.type == AnimatorControllerParameterType::Trigger)
                            bools_[p.name] = false;
                Enter(i, t.to, 0, t.duration);
                taken = true;
                break;
            }
            if (taken) break;
        }
    }
    ApplyFrame();
}

// The layer must be valid. The seconds belong to the state chosen, and are set even when null is
// returned.
const AnimationClip* Animator::ShownClip(int layer, float& seconds) const {
    const auto& l = layers_[static_cast<size_t>(layer)];
    // A fade swaps the picture at its midpoint.
    bool fadingOut = !l.previous.empty() && l.transitionLeft > l.transitionLength * 0.5f;
    // In a fade of 0.4 seconds the old state shows while more than 0.2 remain. Its name may linger
    // after the fade, but transitionLeft is 0 by then.
    const AnimatorState* s = FindState(layer, fadingOut ? l.previous : l.state);
    seconds = fadingOut ? l.previousTime : l.time;
    return s ? initFor_->FindClip(s->clip) : nullptr;
}

// Copies each layer onto the skeleton track of the same index. Tracks are rewritten from the
// layers on each call, so the times kept here are the ones that count.
void Animator::DriveSkeleton() {
    auto* figure = GetComponent<SkeletonAnimator>();
    if (!figure) return;
    AnimationState* state = figure->GetState();
    if (!state) return;
    auto animationOf = [&](int layer, const std::string& stateName, bool& loop) -> const Animation* {
        const AnimatorState* s = FindState(layer, stateName);
        if (!s) return nullptr;
        const AnimationClip* clip = initFor_->FindClip(s->clip);
        // The controller's clip is asked only whether to loop; the animation is found by name in
        // the skeleton data, so a state may play one that has no clip here.
        loop = clip ? clip->loop : true;
        const Animation* a = state->Data()->FindAnimation(s->clip);
        // insert reports true only for a name not seen before, so each missing animation is logged
        // once.
        if (!a && !s->clip.empty() && missingAnimations_.insert(s->clip).second)
            Debug::LogWarning("Animator of " + ObjectName() + ": the skeleton has no animation " + s->clip);
        return a;
    };
    for (int i = 0; i < LayerCount(); ++i) {
        const auto& l = layers_[static_cast<size_t>(i)];
        AnimationState::Track& t = state->DriveTrack(i);
        t.animation = animationOf(i, l.state, t.loop);
        t.time = l.time;
        t.weight = std::clamp(l.weight, 0.0f, 1.0f);
        // The mix is cleared first, so a finished fade leaves nothing behind on the track.
        t.previous = nullptr;
        t.mixTime = t.mixDuration = 0;
        if (l.transitionLeft > 0 && !l.previous.empty() && l.transitionLength > 0) {
            t.previous = animationOf(i, l.previous, t.previousLoop);
            t.previousTime = l.previousTime;
            t.mixDuration = l.transitionLength;
            // The mix counts up while the fade counts down: a length of 0.5 with 0.2 left gives
            // 0.3.
            t.mixTime = l.transitionLength - l.transitionLeft;
        }
    }
    // A step of zero, because Advance has already moved the clocks.
    figure->UpdateStep(0);
}

void Animator::ApplyFrame() {
    if (initFor_ && !layers_.empty()) DriveSkeleton();
    // Controllers without frames leave the renderer to whoever sets its sprite.
    if (!initFor_ || layers_.empty() || !initFor_->HasFrames()) return;
    SpriteRenderer* renderer = renderer_.Get();
    if (!renderer) {
        renderer = GetComponent<SpriteRenderer>();
        if (!renderer) return;
        renderer_ = renderer;
        // The sprite found on the renderer becomes the fallback for states whose clip has no
        // frames.
        defaultSprite_ = shown_ = renderer->sprite;
    }
    int pick = 0;
    float seconds = 0;
    // Sprites are not blended: the highest layer with weight and frames wins. Layer 0 is the
    // fallback and its weight is not asked.
    for (int i = LayerCount() - 1; i > 0; --i) {
        const AnimationClip* clip = ShownClip(i, seconds);
        if (layers_[static_cast<size_t>(i)].weight > 0 && clip && !clip->frames.empty()) {
            pick = i;
            break;
        }
    }
    // Asked again because the search above may have left the seconds of another layer.
    const AnimationClip* clip = ShownClip(pick, seconds);
    std::shared_ptr<Sprite> wanted = defaultSprite_;
    if (clip && !clip->frames.empty()) {
        const auto& sprites = initFor_->FrameSprites(*clip);
        float n = static_cast<float>(sprites.size());
        // A clip without length shows its first frame if it loops, its last if not.
        float normalized = clip->length > 0 ? seconds / clip->length : (clip->loop ? 0.0f : 1.0f);
        // A little slack so that time summed from frame steps lands on the frame it reached.
        float position = normalized * n + 1e-4f;
        if (clip->loop) {
            // With 4 frames over 1 second, 1.3 seconds gives about 5.2, wrapped to 1.2: frame 1.
            // fmod keeps the sign, so a clock running backwards needs n added: -0.5 becomes 3.5.
            position = std::fmod(position, n);
            if (position < 0) position += n;
        }
        // The clamp holds a finished clip on its last frame and keeps the index in range. n is at
        // least 1 here, as the clip has frames.
        size_t index = static_cast<size_t>(std::clamp(position, 0.0f, n - 1));
        wanted = sprites[index];
        if (!wanted) return;  // a missing frame: the picture stays
    }
    // Only a change is written, so a sprite set from outside stands until the next change.
    if (wanted == shown_) return;
    renderer->sprite = wanted;
    shown_ = std::move(wanted);
}

// A speed of 0 stops the clocks, but transitions on conditions are still taken.
void Animator::Update() {
    Advance(Time::DeltaTime() * speed);
}

}  // namespace engine
