/*
 * Picks what a scene puts on stage, then drives the timers every frame. Start leaves early for the
 * editor, a missing map or a branch level, so only the ordinary load can reach the first-start
 * message. Update runs the timers whichever way Start ended.
 */
#include "MiniFramework/GameLoad.h"

#include "MiniFramework/ActionMap.h"
#include "MiniFramework/Map.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/TimerManager.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"

void GameLoad::Start() {
    // Set ahead of the returns below, so the flag is current on every path.
    ActionMap::isEdit = isEdit;
    if (isEdit) {
        // The editor screen is not part of this build; its scene still gets fresh timers.
        engine::Debug::LogWarning("GameLoad: the level editor screen is not available in this build");
        MiniFramework::TimerManager::Init();
        return;
    }
    Map* map = Map::Ins.Get();
    if (!map) {
        engine::Debug::LogError("GameLoad: no Map in this scene; no level is put on stage");
        return;
    }
    if (ActionMap::IsInBranch) {
        map->LoadRoom(ActionMap::BranchLevelId, true);
        return;
    }
    map->LoadRoom(-1, true);
    UserData& user = UserData::Single();
    // 1001 still counts as a first start; 1002 does not.
    if (user.MaxUnlockLevel() <= 1001) {
        MiniFramework::MsgHandle::Instance().Dispatcher(Define::Msg::GAME_START_YK_TAG,
                                                        UserData::GameStartType::FIRST_HOME_START);
        user.SendGameStartYk(0);
    }
}

void GameLoad::Update() {
    MiniFramework::TimerManager::Ins().UpdateTimes(engine::Time::DeltaTime());
}
