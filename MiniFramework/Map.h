#pragma once
// Puts a level on stage: picks the level's room by its resource index, places it under the scene's
// stage root, hands the level's script to the runner, opens the play screen and, when asked, starts it.
// The levels document is read once per run.
#include <functional>
#include <string>

#include "MiniFramework/LevelScript.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {
class Transform;
}

class Map : public engine::MonoBehaviour {
    ENGINE_COMPONENT(Map)

public:
    static inline engine::Ref<Map> Ins;
    static inline int currRoomId = 1001;
    // Resource index (decimal text) to that level's script text; filled once per run.
    static inline MiniFramework::LevelScript::LevelTable JsonDic;
    static inline bool documentRead = false;

    engine::Ref<engine::Transform> sceneRoot;  // child "SceneRoot"; rooms go under it

    // Level -1 is the player's current story level. The callback (editor only) gets the room's root.
    void LoadRoom(int levelId, bool runIt, std::function<void(engine::Transform*)> callback = {});
    // The resources are always present in this build: success(true) at once.
    void CheckAndLoadRes(int levelId, const std::function<void(bool)>& success);
    void Reset();

    // Whether the level can be put on stage: its row, its room and its script exist (-1: the player's
    // current story level). Entry points ask first, so a level whose content is not shipped is never
    // started into an empty scene.
    static bool HasStage(int levelId);
    // HasStage, and when the stage is not shipped the player is told "Coming Soon" (text "10053").
    static bool HasStageOrSayComingSoon(int levelId);

    static void ResetStatics();

    void Awake() override;
    void Start() override;
    void Fields(engine::FieldVisitor&) {}

private:
    // False (logged) when the level's row, room or script is missing.
    bool LoadResour(int levelId, bool runIt);
};
