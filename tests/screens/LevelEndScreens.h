#pragma once
// The screens' fixture with the level's sound and script statics, a bus record of the start tags and
// coin refreshes, and on demand a level stage that plays the shipped levels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MiniFramework/ActionMap.h"
#include "MiniFramework/Map.h"
#include "MiniFramework/MsgHandle.h"
#include "ScreenFixture.h"
#include "data/Common.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "data/Voice.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "native/NativeAction.h"
#include "native/VQSound2D.h"
#include "screens/DressSceneController.h"
#include "support/AdvertScript.h"
#include "support/WavBytes.h"

namespace screenstest {

using MiniFramework::GllobalDelegate;
using MiniFramework::MsgHandle;

class LevelEndScreens : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        startTags.clear();
        goldRefreshes = 0;
        // The fail sound, long enough to outlast the fail screen.
        VQSound2D::isLoadFromResources = true;
        engine::Resources::AddBuiltIn("Audio/fail", enginetest::SilentWav(4), ".wav");
        engine::GameObject::New("_ZRLibraryEngine_")->AddComponent<VQSound2D>();
        MsgHandle::Instance().Add(
            Define::Msg::GAME_START_YK_TAG,
            GllobalDelegate<UserData::GameStartType>(
                this, [this](UserData::GameStartType type) { startTags.push_back(type); }));
        MsgHandle::Instance().Add(Define::Msg::REFRESH_GOLD,
                                  GllobalDelegate<>(this, [this] { ++goldRefreshes; }));
    }
    void ResetStatics() override {
        ScreenFixture::ResetStatics();
        UserData::IsRelife = false;
        UserData::stamina_cooldown = 0;
        ActionMap::ResetStatics();
        Map::ResetStatics();
        Voice::ResetStatics();
        VQSound2D::ResetStatics();
        Common::ResetSoundStatics();
        DressSceneController::ResetStatics();
    }

    // A level scene's stage: the room loader and the script runner, as the level scene holds them.
    static void Stage() {
        engine::GameObject* stage = engine::GameObject::New("Stage");
        engine::GameObject::New("SceneRoot", stage->transform());
        stage->AddComponent<ActionMap>();
        stage->AddComponent<Map>();
    }

    std::vector<UserData::GameStartType> startTags;
    int goldRefreshes = 0;
};

}  // namespace screenstest
