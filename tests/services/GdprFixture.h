/*
 * Gives the consent tests one base class that puts process-wide state back around each test and
 * offers helpers to store a player's answers and name the active scene. SetUp runs the engine's
 * own set-up, clears the statics, registers the components and then installs the scripted
 * platform; TearDown releases these and ends with the message handler. Static values outlive a
 * test object, so they are reset on both sides of a test.
 */
#pragma once
// A fresh engine with the game's components, the Android bridge over a scripted native side, and the
// consent and tracking statics back at their defaults.
#include <memory>
#include <string>
#include <vector>

#include "MiniFramework/API.h"
#include "MiniFramework/GameLoad.h"
#include "MiniFramework/MiniFrameworkComponents.h"
#include "MiniFramework/MsgHandle.h"
#include "data/UserData.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/FixedDeviceInfo.h"
#include "engine/platform/NativePlatform.h"
#include "engine/platform/ScriptedNativeLibrary.h"
#include "engine/prefs/PlayerPrefs.h"
#include "native/ZRNative.h"
#include "services/Gdpr.h"
#include "services/GdprInit.h"
#include "services/PellwickHelper.h"
#include "services/ServicesComponents.h"
#include "services/TopGdprTips.h"
#include "support/EngineFixture.h"

namespace servicestest {

class GdprTestBase : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetStatics();
        MiniFramework::MsgHandle::SetInstance(std::make_shared<MiniFramework::MsgHandle>());
        RegisterMiniFrameworkComponents();
        RegisterServicesComponents();
        UserData::Release();
        ARDEO::ZRNative::ResetInstance();
        engine::NativePlatform::Set(std::make_unique<engine::ScriptedNativeLibrary>());
        engine::NativePlatform::SetDevice(std::make_unique<engine::FixedDeviceInfo>());
    }
    void TearDown() override {
        UserData::Release();
        ARDEO::ZRNative::ResetInstance();
        engine::NativePlatform::Reset();
        EngineTest::TearDown();
        // Comes after the engine's own tear-down, so a static changed while the engine shuts down
        // does not reach the next test.
        ResetStatics();
        MiniFramework::MsgHandle::SetInstance(nullptr);
    }
    static void ResetStatics() {
        Gdpr::ResetStatics();
        GdprInit::ResetStatics();
        TopGdprTips::ResetStatics();
        PellwickHelper::ResetStatics();
        GameLoad::isSHowGdprTip = false;
        MiniFramework::API::links = {};
    }
    // A covered player with the given answers (true: consent given), stored as the game stores them.
    static void CoveredPlayer(bool analytics, bool advertising) {
        // The two answers are stored inverted, 0 for given and 1 for refused, while the covered
        // flag is stored directly. CoveredPlayer(false, true) therefore writes 1 for ANALYTICS and
        // 0 for ADVERTISING.
        engine::PlayerPrefs::SetInt(Gdpr::IS_EU, 1);
        engine::PlayerPrefs::SetInt(Gdpr::ANALYTICS, analytics ? 0 : 1);
        engine::PlayerPrefs::SetInt(Gdpr::ADVERTISING, advertising ? 0 : 1);
    }
    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene()->Name(); }
};

}  // namespace servicestest
