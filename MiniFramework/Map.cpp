/*
 * Turns a level number into a room on stage with its script loaded. LoadRoom splits by mode: in
 * edit mode the number names the room directly and no script is looked up here, while in play it
 * is settled to a story level and goes through CheckAndLoadRes to LoadResour. HasStage makes the
 * same lookups without touching the stage. The script table and its read flag are static, so they
 * outlast a single Map, and ReadDocument has to run before a script can be found.
 */
#include "MiniFramework/Map.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "MiniFramework/ActionMap.h"
#include "MiniFramework/BlackView.h"
#include "MiniFramework/MainView.h"
#include "MiniFramework/MapCamera.h"
#include "MiniFramework/MessageBox.h"
#include "MiniFramework/Role.h"
#include "MiniFramework/StaticUtils.h"
#include "MiniFramework/UIManager.h"
#include "data/Common.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "data/tables/LevelResourceTemplate.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/resources/TextAsset.h"
#include "engine/world/PictureDecode.h"
#include "engine/world/Texture2D.h"

namespace {

// Story levels count up from here, so a level number minus this is its zero-based place, which
// LoadRoom compares with the level count.
constexpr int kFirstStoryLevel = 1001;

std::string RoomPath(int index) {
    return "Room/Stage" + std::to_string(index);
}

// The levels document into the script table, once per run. A missing asset is tried again on the
// next load, since no level can play without it.
void ReadDocument() {
    if (Map::documentRead) return;
    Map::JsonDic.Clear();
    std::shared_ptr<engine::TextAsset> asset =
        engine::Resources::Load<engine::TextAsset>(std::string(MiniFramework::LevelScript::LevelsAssetPath));
    if (!asset) {
        engine::Debug::LogError("Map: no levels document \"Map/levels\"; no level can load");
        return;
    }
    Map::JsonDic = MiniFramework::LevelScript::ReadLevels(asset->Text());
    Map::documentRead = true;
}

// The previous room and its actors leave the stage.
void ClearStage(engine::Transform* root) {
    // Roles are cleared even when there is no root to empty.
    MiniFramework::Role::ClearAll();
    if (!root) return;
    // Runs backwards so that the indices still to visit stay right even if a destroyed child
    // leaves the list at once.
    for (int i = root->ChildCount() - 1; i >= 0; --i)
        engine::Object::Destroy(root->GetChild(i)->gameObject());
}

}  // namespace

// The latest Map to wake becomes Ins. A missing stage root is only logged here; LoadResour checks
// again and refuses to load without one.
void Map::Awake() {
    Ins = this;
    sceneRoot = transform()->Find("SceneRoot");
    if (!sceneRoot) engine::Debug::LogError("Map: " + gameObject()->name + " has no child \"SceneRoot\"");
}

void Map::Start() {
    // The scene change left the cover opaque; it fades out now that the scene is here.
    UIManager::OpenWindow<BlackView>(-1, {true});
}

void Map::LoadRoom(int levelId, bool runIt, std::function<void(engine::Transform*)> callback) {
    if (ActionMap::isEdit) {
        // The old room goes before the new one is made, so an unknown room number leaves an empty
        // stage and currRoomId unchanged.
        ClearStage(sceneRoot.Get());
        engine::GameObject* room = engine::InstantiatePath(RoomPath(levelId), sceneRoot.Get());
        if (!room) {
            engine::Debug::LogError("Map: no room template " + RoomPath(levelId));
            return;
        }
        currRoomId = levelId;
        if (runIt) ActionMap::RunAction();
        if (callback) callback(room->transform());
        return;
    }
    UserData& user = UserData::Single();  // also fills the level count
    // Settled before the wrap below, so a stored level past the end wraps too. With MAX_LEVEL_CNT
    // at 50, 1050 is 49 away from 1001 and stays, while 1051 is 50 away and becomes 1001. A count
    // of 0 or less turns the wrap off, and so does being in a branch.
    if (levelId == -1) levelId = user.CurrLevel();
    // Past the last story level the story starts again at the first.
    if (!ActionMap::IsInBranch && Define::MAX_LEVEL_CNT > 0 &&
        std::abs(levelId - kFirstStoryLevel) >= Define::MAX_LEVEL_CNT)
        levelId = kFirstStoryLevel;
    CheckAndLoadRes(levelId, [this, levelId, runIt](bool present) {
        if (!present) return;
        ReadDocument();
        LoadResour(levelId, runIt);
    });
}

// Takes the number as given: unlike LoadRoom it does not wrap a level past the last one, so such a
// level needs a row of its own to pass.
bool Map::HasStage(int levelId) {
    UserData& user = UserData::Single();
    if (levelId == -1) levelId = user.CurrLevel();
    const LevelResourceTemplate* row = LevelResourceTemplate::Tem(levelId);
    if (!row) return false;
    // A value of 1 picks ResourceIndex, anything else ResourceIndex_b. LoadResour makes the same
    // choice, and the two must stay in step, or a level accepted here could fail to load there.
    const int index = UserData::SexualLevelTest == 1 ? row->ResourceIndex : row->ResourceIndex_b;
    if (!engine::Resources::Exists(RoomPath(index))) return false;
    ReadDocument();
    return MiniFramework::LevelScript::FindLevel(JsonDic, index) != nullptr;
}

bool Map::HasStageOrSayComingSoon(int levelId) {
    if (HasStage(levelId)) return true;
    MessageBox::Create(Common::GetString("10053"));
    return false;
}

// Calls success before returning, so LoadResour has already run by the time LoadRoom returns.
void Map::CheckAndLoadRes(int, const std::function<void(bool)>& success) {
    if (success) success(true);
}

bool Map::LoadResour(int levelId, bool runIt) {
    // Everything is looked up before the stage changes, so a broken level leaves no half-built room.
    const LevelResourceTemplate* row = LevelResourceTemplate::Tem(levelId);
    if (!row) {
        engine::Debug::LogError("Map: level " + std::to_string(levelId) + " has no row in the level table");
        return false;
    }
    // One index names both the room and the script: 12 loads "Room/Stage12" and looks up the
    // script for 12. The level number itself only finds the row.
    const int index = UserData::SexualLevelTest == 1 ? row->ResourceIndex : row->ResourceIndex_b;
    std::shared_ptr<engine::Template> roomTemplate =
        engine::Resources::Load<engine::Template>(RoomPath(index));
    if (!roomTemplate) {
        engine::Debug::LogError("Map: level " + std::to_string(levelId) + " has no room template " +
                                RoomPath(index));
        return false;
    }
    const MiniFramework::LevelScript::LevelSource* script =
        MiniFramework::LevelScript::FindLevel(JsonDic, index);
    if (!script) {
        engine::Debug::LogError("Map: level " + std::to_string(levelId) +
                                " has no script for resource index " + std::to_string(index) +
                                " in \"Map/levels\"");
        return false;
    }
    if (!sceneRoot) {
        engine::Debug::LogError("Map: no stage root to put level " + std::to_string(levelId) + " under");
        return false;
    }

    ClearStage(sceneRoot.Get());
    engine::GameObject* room = engine::Instantiate(roomTemplate, sceneRoot.Get());
    if (!room) return false;
    // Decoded now rather than in the frames that first show each pose.
    if (engine::Texture2D::FramesDrawn()) engine::DecodePictures(room);
    currRoomId = levelId;
    // A branch level changes currRoomId but leaves the player's stored story level alone.
    if (!ActionMap::IsInBranch) {
        UserData::Single().SetCurrLevel(levelId);
        engine::PlayerPrefs::Save();
    }
    if (!ActionMap::Load(*script)) {
        // A room without a playable script is taken off again.
        ClearStage(sceneRoot.Get());
        return false;
    }
    if (runIt) StaticUtils::DelayToDo(this, 0, [] { ActionMap::RunAction(); });
    UIManager::OpenWindow<MainView>();
    return true;
}

// Resets the roles and the camera and keeps the current room and script. Without a MapCamera only
// the roles are reset.
void Map::Reset() {
    MiniFramework::Role::ResetAll();
    if (MapCamera* camera = MapCamera::Ins.Get()) camera->Reset();
}

// The table and its flag go back together: with the flag left true, ReadDocument would return
// early and the lookups would search an empty table.
void Map::ResetStatics() {
    Ins.Reset();
    currRoomId = 1001;
    JsonDic.Clear();
    documentRead = false;
}
