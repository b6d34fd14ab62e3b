#pragma once
// Plays a level script: reads the level's nodes, starts at "Begin" and runs every id list handed to
// it. Role nodes go to the actors, camera nodes to the story camera, a choice makes the play screen
// offer answers, and "End", "Fail" and "Right" end, fail or confirm. Each step hands its follow-ups back
// when it completes, so there is no loop here. It also marks actors and the map camera when an answer is
// picked, so that a revive can put them back and offer the same choice again.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MiniFramework/EntityLogic.h"
#include "MiniFramework/LevelScript.h"
#include "MiniFramework/Role.h"
#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {
class Transform;
}

class ActionMap : public engine::MonoBehaviour {
    ENGINE_COMPONENT(ActionMap)

public:
    // The component of the current play scene; a destroyed one reads as absent.
    static inline engine::Ref<ActionMap> Ins;

    std::map<int, std::shared_ptr<MiniFramework::EntityLogic>> actionDic;
    std::shared_ptr<MiniFramework::EntityLogic> begin;
    MiniFramework::Role::StateNameMap stateNameDic;
    bool hasStateNames = false;  // a script with stateName was read
    std::shared_ptr<MiniFramework::EntityLogic> currSelectAction;
    // The id list in which the last choice node ran (run again whole by a revive).
    std::vector<int> selectskeys;
    std::map<std::string, engine::Ref<MiniFramework::Role>> relifeDic;
    bool isRecord = false;

    static inline bool isEdit = false;
    static inline bool isPlay = false;
    static inline bool isGameover = false;
    static inline int selectionCnt = 0;
    static inline int itemIndex = 0;
    static inline bool IsInBranch = false;
    static inline int BranchIndex = -1;
    static inline int BranchLevelIndex = -1;
    static inline int BranchLevelId = -1;
    static inline bool IsFinishedFlag = false;

    // The object tagged "SceneRoot", looked up again when the cached one is gone.
    static engine::Transform* SceneRoot();

    // Clears the nodes and reads the script; false (logged) without a live runner or for a bad text.
    static bool Load(std::string_view script);
    static bool Load(const MiniFramework::LevelScript::LevelSource& level);
    bool CreateByJson(std::string_view script);
    bool CreateByLevel(std::optional<MiniFramework::LevelScript::Level> level);
    // Starts the loaded level at "Begin"; nothing without one.
    static void RunAction();
    // Runs the nodes of the list in order; an id that names no node is logged and skipped.
    static void Action(const std::vector<int>& ids);
    static void BeginRecord(const std::vector<int>& ids);
    static void Record(const MiniFramework::RoleAction& node);
    // The revive: marked actors and the map camera back, the last choice's list run again.
    static void ResetToMark();
    static void OnStartGame();
    // A world point seen by the story camera in the UI camera's world space, z 0.
    static engine::Vector3 WorldPosToUiPos(engine::Vector3 world);

    // A new engine run in the same process (tests) starts from the initial statics.
    static void ResetStatics();

    void Awake() override;
    void Fields(engine::FieldVisitor&) {}

private:
    // The scene's runner with the last level's nodes cleared; null (logged) without one.
    static ActionMap* ClearedForLoad();
};
