#pragma once
// An actor of a room: a character or prop that role nodes move, animate, mirror, sound and let speak.
// Actors register under their object's name so that nodes can address them by key; the first actor of
// a name wins. A step hands its follow-up node ids to the runner's callback when its move completes.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "MiniFramework/EventAction.h"
#include "MiniFramework/MoveDriveType.h"
#include "MiniFramework/RoleAction.h"
#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace MiniFramework {

class Role : public engine::MonoBehaviour {
    ENGINE_COMPONENT(Role)

public:
    // Runs a finished step's follow-up node ids; the level runner supplies it with the node.
    using FollowUps = std::function<void(const std::vector<int>&)>;
    // Animator states worth restoring on a revive, by actor key (from the level script).
    using StateNameMap = std::map<std::string, std::vector<std::string>>;

    static constexpr float kCullDistance = 20;          // sounds stop this far left of the story camera
    static constexpr float kRestoreWeightDelay = 0.3f;  // other layers fade out after a revive
    static inline const engine::Vector3 kOffStage{1000, 1000, 1000};

    // The revive mark.
    struct RelifeData {
        engine::Vector3 pos;
        engine::Vector3 scale;
        std::string state;  // animator state to restore, empty for none
        int layer = 0;
        int meshLayer = 0;
        bool isActive = true;
    };

    // One entry of a script's state-name list.
    struct StateName {
        std::string id;
        std::vector<std::string> states;
    };

    // Set in the room templates.
    bool isActive = true;
    int aniDefaultLayer = 0;
    bool isAddToDic = true;

    std::string id;
    engine::Ref<engine::Transform> trs;
    engine::Ref<engine::Animator> ani;
    engine::Ref<EventAction> ea;
    int aniLayer = 0;
    std::string curAni;
    std::vector<int> actions;
    float duration = 0;
    float moveDelay = 0;
    engine::Vector2 speed;
    engine::Vector3 TargetPos;
    MoveDriveType moveDriveType = MoveDriveType::TIME_POSITION;
    RoleAction::DestroyType desType = RoleAction::DestroyType::NONE;
    std::string tips;
    bool TipFlip = false;
    engine::Vector3 initPos;
    engine::Vector3 initScale{1, 1, 1};
    std::vector<int> loopSounds;
    std::vector<int> unloopSounds;
    engine::Tween MoveTween;
    engine::Vector3 cameraPos;
    float initRateOverTime = 0;
    std::optional<RelifeData> markItem;

    static inline std::map<std::string, engine::Ref<Role>> roles;
    static inline bool isGameing = false;

    // Runs a node on its actor; a hidden actor is first shown off stage for one frame. onFinished gets
    // the node's follow-ups when its move completes.
    static void ActiveAction(const RoleAction& node, FollowUps onFinished = {});
    // Logs "not find the key:" and the key when no live actor has it.
    static bool TryGet(const RoleAction& node, Role*& role);
    static Role* GetRoleByLogicKey(const std::string& key);
    static void ClearAll();
    static void ResetAll();

    void PlayAction(const RoleAction& node, FollowUps onFinished = {});
    // stateNames: the current level's state-name map; null when the level has none.
    void Mark(const StateNameMap* stateNames);
    void ResetToMark();
    void ResetInit();
    void PlayAudio(const std::string& sound);
    void DoFinished(RoleAction::DestroyType type);
    void SetAni(const std::string& name);
    void SetAniLayer(int layer);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) {
        f.Field("isActive", isActive);
        f.Field("aniDefaultLayer", aniDefaultLayer);
        f.Field("isAddToDic", isAddToDic);
    }

private:
    engine::Routine ShowThenPlay(engine::Vector3 pos, RoleAction node, FollowUps onFinished);
    engine::Routine Step(RoleAction node, FollowUps onFinished);
    engine::Routine Move(std::vector<int> followUps, FollowUps onFinished);
    engine::Routine PlayLater(std::string key, float delay, bool loop);
    engine::Routine FadeOtherLayers(int keep);
    void Finish(const std::vector<int>& followUps, const FollowUps& onFinished);
    void Remember(int soundId, bool loop);
    void StopSounds(std::vector<int>& ids);
    void StopAllSounds();

    bool emissionStopped = false;
};

}  // namespace MiniFramework
