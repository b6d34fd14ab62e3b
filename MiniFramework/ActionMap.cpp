/*
 * Runs a level as a graph of nodes looked up by id. Load clears the old nodes and fills the map,
 * RunAction starts with the follow-ups of "Begin", and Action runs one list, giving role and
 * camera nodes a callback that enters Action again with the next ids. A choice node stops the
 * recording and remembers its list; BeginRecord and Record keep the marks from which ResetToMark
 * restores the actors and repeats that list. The static isGameover lets a level end or fail once
 * until it is cleared again.
 */
#include "MiniFramework/ActionMap.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "MiniFramework/CameraController.h"
#include "MiniFramework/CameraFadeAction.h"
#include "MiniFramework/CameraMovementAction.h"
#include "MiniFramework/LevelScript.h"
#include "MiniFramework/Map.h"
#include "MiniFramework/MapCamera.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/RoleAction.h"
#include "MiniFramework/SelectAction.h"
#include "MiniFramework/TalkView.h"
#include "MiniFramework/UIManager.h"
#include "data/Common.h"
#include "data/CooldownManager.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "data/tables/CommonTemplate.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/TextSplit.h"

using MiniFramework::EntityLogic;
using MiniFramework::EntityTag;
using MiniFramework::MsgHandle;
using MiniFramework::Role;

namespace {

engine::Ref<engine::Transform> sceneRootCache;

void Send(Define::Msg msg) {
    MsgHandle::Instance().Dispatcher(msg);
}

void SendSpeedOff() {
    MsgHandle::Instance().Dispatcher(Define::Msg::Speed, false);
}

// The common-table row as a level id; nullopt when the row is missing or not a number.
std::optional<int> LevelRow(const char* key) {
    const CommonTemplate* row = CommonTemplate::Tem(key);
    // Callers compare the result with the current level, and nullopt equals no level id, so a
    // missing row just turns its prompt off.
    if (!row) return std::nullopt;
    int value = 0;
    const char* first = row->Value.data();
    const char* last = first + row->Value.size();
    auto [end, error] = std::from_chars(first, last, value);
    // The whole text must be the number: "1005" gives 1005, while "1005a" and an empty value give
    // nullopt.
    if (error != std::errc() || end != last) return std::nullopt;
    return value;
}

void ReportLevelEnd(UserData::GameEndType type, bool passed) {
    if (ActionMap::IsInBranch)
        UserData::Single().SendGameBranchEndYk(type, passed);
    else
        UserData::Single().SeneGameEndYk(type, passed);
}

void ReportChoice(bool right) {
    if (ActionMap::IsInBranch)
        UserData::Single().SendChooseBranchEndYk(ActionMap::itemIndex, right);
    else
        UserData::Single().SendChooseEndYK(ActionMap::itemIndex, right);
}

void RunEnd() {
    SendSpeedOff();
    if (ActionMap::isGameover) return;
    // Set before the reports and messages, so a listener that reaches another "End" or "Fail"
    // finds the level over already.
    ActionMap::isGameover = true;
    ReportLevelEnd(UserData::GameEndType::SUCCESS, true);
    // The rating wins when both rows name the same level.
    if (Map::currRoomId == LevelRow("Unlock_Rate_Level"))
        Common::ShowFirstTimeRate();
    else if (Map::currRoomId == LevelRow("Unlock_Notification_Level"))
        Common::ShowNotification();
    Send(Define::Msg::LEVEL_END);
}

void RunFail() {
    SendSpeedOff();
    if (ActionMap::isGameover) return;
    ActionMap::isGameover = true;
    // Sits behind the isGameover check, so one failure costs one stamina while stamina_cooldown is
    // 1; after a revive clears the flag, the next failure costs again.
    if (UserData::stamina_cooldown == 1) CooldownManager::ChangeStaminaCount(-1);
    ReportChoice(false);
    Send(Define::Msg::SELECT_ERROR);
    ReportLevelEnd(UserData::GameEndType::FAIL, false);
}

void RunRight() {
    SendSpeedOff();
    ReportChoice(true);
    Send(Define::Msg::SELECT_OK);
}

// A node read under a kind whose class it is not: the level's data is broken there.
template <class T>
T* NodeAs(EntityLogic& node) {
    auto* typed = dynamic_cast<T*>(&node);
    if (!typed)
        engine::Debug::LogError("ActionMap: node " + std::to_string(node.Id) + " is not read as kind " +
                                std::to_string(static_cast<int>(node.t)) + "; skipped");
    return typed;
}

MiniFramework::CameraController* StoryCamera(const EntityLogic& node) {
    auto* camera = MiniFramework::CameraController::Instanse();
    if (!camera)
        engine::Debug::LogError("ActionMap: no story camera for camera node " + std::to_string(node.Id));
    return camera;
}

}  // namespace

engine::Transform* ActionMap::SceneRoot() {
    if (!sceneRootCache)
        if (engine::GameObject* root = engine::GameObject::FindWithTag("SceneRoot"))
            sceneRootCache = root->transform();
    return sceneRootCache.Get();
}

void ActionMap::Awake() {
    Ins = this;
}

ActionMap* ActionMap::ClearedForLoad() {
    ActionMap* self = Ins.Get();
    if (!self) {
        engine::Debug::LogError("ActionMap: no level runner in this scene; the level cannot load");
        return nullptr;
    }
    self->actionDic.clear();
    // A script without its own entry must not start at the previous level's.
    self->begin.reset();
    return self;
}

bool ActionMap::Load(std::string_view script) {
    ActionMap* self = ClearedForLoad();
    return self && self->CreateByJson(script);
}

bool ActionMap::Load(const MiniFramework::LevelScript::LevelSource& level) {
    ActionMap* self = ClearedForLoad();
    return self && self->CreateByLevel(MiniFramework::LevelScript::ReadLevel(level));
}

bool ActionMap::CreateByJson(std::string_view script) {
    // An empty script counts as loaded: Load has already cleared the nodes and begin, so RunAction
    // then does nothing.
    if (script.empty()) return true;
    return CreateByLevel(MiniFramework::LevelScript::ReadLevel(script));
}

bool ActionMap::CreateByLevel(std::optional<MiniFramework::LevelScript::Level> level) {
    selectionCnt = 0;
    if (!level) {
        engine::Debug::LogError("ActionMap: the level script cannot be read");
        return false;
    }
    if (auto* camera = MiniFramework::CameraController::Instanse()) camera->Adatp();
    if (level->stateName) {
        stateNameDic.clear();
        for (const auto& [key, entry] : *level->stateName) stateNameDic[key] = entry.states;
        hasStateNames = true;
    }
    for (const std::shared_ptr<EntityLogic>& node : level->enties) {
        // With a duplicate id the last node wins.
        actionDic[node->Id] = node;
        if (node->n == "Begin") {
            begin = node;
        } else if (auto* choice = dynamic_cast<MiniFramework::SelectAction*>(node.get())) {
            // Holds the highest Index, not the number of choices: indexes 2, 5 and 3 give 5, and
            // no choice leaves 0.
            selectionCnt = std::max(selectionCnt, choice->Index);
        }
    }
    return true;
}

void ActionMap::RunAction() {
    ActionMap* self = Ins.Get();
    if (!self || !self->begin) return;
    if (auto* camera = MiniFramework::CameraController::Instanse()) camera->ResetPos();
    // Cleared before the first node runs, or "End" and "Fail" would return early after an earlier
    // level.
    isGameover = false;
    const std::vector<int> first = self->begin->act;
    Action(first);
}

void ActionMap::Action(const std::vector<int>& ids) {
    if (!Ins || ids.empty()) return;
    // Listeners and immediate completions may run lists of their own, or replace this one.
    const std::vector<int> list = ids;
    bool endRan = false;
    for (int id : list) {
        // Read again on every pass, because a node may have caused the runner to be destroyed; the
        // rest of the list is then dropped.
        ActionMap* self = Ins.Get();
        if (!self) break;
        auto found = self->actionDic.find(id);
        if (found == self->actionDic.end() || !found->second) {
            engine::Debug::LogError("ActionMap: no node " + std::to_string(id) + " in this level; skipped");
            continue;
        }
        // Held here: a nested load may clear the map while this node runs.
        const std::shared_ptr<EntityLogic> node = found->second;
        // The three names are tested before the kind, so such a node ends, fails or confirms
        // whatever its t says, and its own act is not run.
        if (node->n == "End") {
            RunEnd();
            endRan = true;
            continue;
        }
        if (node->n == "Fail") {
            RunFail();
            continue;
        }
        if (node->n == "Right") {
            RunRight();
            continue;
        }
        switch (node->t) {
            case EntityTag::RoleAction:
                if (auto* role = NodeAs<MiniFramework::RoleAction>(*node)) {
                    // Marked before the action starts, so the mark holds the actor's state from
                    // before the change.
                    Record(*role);
                    Role::ActiveAction(*role, [](const std::vector<int>& next) { Action(next); });
                }
                break;
            case EntityTag::SelectAction:
                if (auto* choice = NodeAs<MiniFramework::SelectAction>(*node)) {
                    SendSpeedOff();
                    MsgHandle::Instance().Dispatcher(Define::Msg::SHOW_ACTION,
                                                     engine::Split(choice->icons, '#'));
                    // The message above may have replaced or removed the runner, so it is looked
                    // up again. The whole list is kept, not just the choice, so that a revive
                    // repeats the nodes beside it as well.
                    if (ActionMap* runner = Ins.Get()) {
                        runner->currSelectAction = node;
                        runner->selectskeys = list;
                        runner->isRecord = false;
                    }
                }
                break;
            case EntityTag::CameraMovementAction:
                if (auto* move = NodeAs<MiniFramework::CameraMovementAction>(*node)) {
                    SendSpeedOff();
                    // The callback owns a copy of the follow-ups, so they survive a load that
                    // clears the nodes during the move.
                    if (auto* camera = StoryCamera(*node))
                        camera->PlayMovement(*move, [next = node->act] { Action(next); });
                }
                break;
            case EntityTag::CameraFadeAction:
                if (auto* fade = NodeAs<MiniFramework::CameraFadeAction>(*node)) {
                    SendSpeedOff();
                    if (auto* camera = StoryCamera(*node))
                        camera->PlayFade(*fade, [next = node->act] { Action(next); });
                }
                break;
            default:
                break;
        }
    }
    // Waits for the loop's end, so nodes that stand after "End" in the same list have been started
    // before the talk window closes.
    if (endRan) UIManager::CloseWindow<TalkView>(false);
}

void ActionMap::BeginRecord(const std::vector<int>&) {
    ActionMap* self = Ins.Get();
    if (!self) return;
    // Marks of the previous answer go first; from here on Action marks each actor it uses, until
    // the next choice or a revive turns isRecord off.
    self->relifeDic.clear();
    if (MapCamera* camera = MapCamera::Ins.Get()) camera->Mark();
    self->isRecord = true;
}

void ActionMap::Record(const MiniFramework::RoleAction& node) {
    ActionMap* self = Ins.Get();
    // One mark per actor and recording: a second node for the same k must not replace the first
    // mark with a state the answer has already changed.
    if (!self || !self->isRecord || self->relifeDic.contains(node.k)) return;
    // A missing actor is logged when the node runs.
    Role* role = Role::GetRoleByLogicKey(node.k);
    if (!role) return;
    role->Mark(self->hasStateNames ? &self->stateNameDic : nullptr);
    self->relifeDic[node.k] = role;
}

void ActionMap::ResetToMark() {
    ActionMap* self = Ins.Get();
    if (!self) return;
    for (auto& [key, role] : self->relifeDic)
        if (Role* actor = role.Get()) actor->ResetToMark();
    self->relifeDic.clear();
    if (MapCamera* camera = MapCamera::Ins.Get()) camera->ResetToMark();
    // Both flags are cleared before the list runs again: otherwise the repeated nodes would be
    // recorded, and a later "End" or "Fail" would be ignored.
    self->isRecord = false;
    isGameover = false;
    Send(Define::Msg::RESET_MARK);
    if (ActionMap* runner = Ins.Get()) {
        const std::vector<int> again = runner->selectskeys;
        Action(again);
    }
}

void ActionMap::OnStartGame() {
    isPlay = true;
}

engine::Vector3 ActionMap::WorldPosToUiPos(engine::Vector3 world) {
    // Without an answer from TalkView the point comes back unconverted.
    return TalkView::WorldPosToUiPos(world).value_or(world);
}

void ActionMap::ResetStatics() {
    Ins.Reset();
    isEdit = false;
    isPlay = false;
    isGameover = false;
    selectionCnt = 0;
    itemIndex = 0;
    IsInBranch = false;
    BranchIndex = -1;
    BranchLevelIndex = -1;
    BranchLevelId = -1;
    IsFinishedFlag = false;
    sceneRootCache.Reset();
}
