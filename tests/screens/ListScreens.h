/*
 * Gives tests of the lists a clean start and a text log of four bus messages. SetUp runs the base
 * set-up first, then initialises Define and adds the recorders; ResetStatics extends the base
 * reset with the statics named there. The recorders turn a message and its arguments into one
 * string in bus, so a test can compare order and content together. What opening a screen sends
 * stays in bus until a test clears it.
 */
#pragma once
// The level and side-story lists on a fresh engine: a phone screen of a chosen height, the game's
// screens, a scripted native side for the videos, and a record of the bus messages the lists send.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MiniFramework/ActionMap.h"
#include "MiniFramework/EventHandle.h"
#include "MiniFramework/Map.h"
#include "MiniFramework/MiniFrameworkComponents.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/UIManager.h"
#include "ScreenFixture.h"
#include "data/CooldownManager.h"
#include "data/Define.h"
#include "data/GameDataComponents.h"
#include "data/UserData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/net/Network.h"
#include "engine/platform/NativePlatform.h"
#include "engine/platform/NativeReplies.h"
#include "engine/platform/ScriptedNativeLibrary.h"
#include "engine/ui/Text.h"
#include "native/NativeAction.h"
#include "native/ZRNative.h"
#include "screens/ScreensComponents.h"
#include "services/AdsManager.h"
#include "services/PellwickHelper.h"
#include "support/AdvertScript.h"

namespace liststest {

using MiniFramework::GllobalDelegate;
using MiniFramework::MsgHandle;
using screenstest::kClosedEarly;
using screenstest::kWatched;

class ListScreens : public screenstest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        Define::Init();
        Record();
    }
    // Statics outlive a test within one process, so a cooldown or a branch flag left over from one
    // test would otherwise change what the next one sees.
    void ResetStatics() override {
        ScreenFixture::ResetStatics();
        UserData::stamina_cooldown = 0;
        ActionMap::ResetStatics();
        Map::ResetStatics();
        PellwickHelper::ResetStatics();
    }
    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene()->Name(); }

    // HOME_CROSS, SHOW_OR_SHIDE_GOLD, GUIDE_SHOW and GAME_START_YK_TAG as sent, e.g. "HOME_CROSS 1 false".
    std::vector<std::string> bus;

private:
    // The handlers go to the MsgHandle instance current at this moment; after a change of
    // instance, bus would stay silent. The lambdas write to this fixture, so it must outlive the
    // sending.
    void Record() {
        bus.clear();
        MsgHandle& handle = MsgHandle::Instance();
        handle.Add(Define::Msg::HOME_CROSS, GllobalDelegate<int, bool>(this, [this](int slot, bool active) {
                       bus.push_back("HOME_CROSS " + std::to_string(slot) + (active ? " true" : " false"));
                   }));
        handle.Add(Define::Msg::SHOW_OR_SHIDE_GOLD, GllobalDelegate<bool>(this, [this](bool visible) {
                       bus.push_back(std::string("SHOW_OR_SHIDE_GOLD ") + (visible ? "true" : "false"));
                   }));
        handle.Add(Define::Msg::GUIDE_SHOW, GllobalDelegate<bool>(this, [this](bool visible) {
                       bus.push_back(std::string("GUIDE_SHOW ") + (visible ? "true" : "false"));
                   }));
        // The enum is recorded as its number: a type with value 2 becomes "GAME_START_YK_TAG 2".
        handle.Add(Define::Msg::GAME_START_YK_TAG,
                   GllobalDelegate<UserData::GameStartType>(this, [this](UserData::GameStartType type) {
                       bus.push_back("GAME_START_YK_TAG " + std::to_string(static_cast<int>(type)));
                   }));
    }
};

}  // namespace liststest
