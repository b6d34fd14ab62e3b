#pragma once
// A fresh engine for the level runner's tests: a new bus with the MiniFramework components, no player
// data and the runner's statics reset around each test. On request the engine reads an empty assets
// folder, and the native side is the scripted one with a tracking client that never starts (its object
// is inactive), so that its reports wait in its queue where the test reads them.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "MiniFramework/ActionMap.h"
#include "MiniFramework/Map.h"
#include "MiniFramework/MiniFrameworkComponents.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/Role.h"
#include "data/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/platform/NativePlatform.h"
#include "engine/platform/ScriptedNativeLibrary.h"
#include "native/ZRNative.h"
#include "services/PellwickHelper.h"
#include "support/EngineFixture.h"

namespace leveltest {

class LevelEngineTest : public enginetest::EngineTest {
protected:
    // Whether the test gets the scripted native side and the tracking client that never starts.
    enum class Native { None, Scripted };

    explicit LevelEngineTest(Native native = Native::Scripted) : native_(native) {}

    void SetUp() override {
        EngineTest::SetUp();
        ResetStatics();
        MiniFramework::MsgHandle::SetInstance(std::make_shared<MiniFramework::MsgHandle>());
        RegisterMiniFrameworkComponents();
        UserData::Release();
        if (native_ == Native::None) return;
        ARDEO::ZRNative::ResetInstance();
        engine::NativePlatform::Set(std::make_unique<engine::ScriptedNativeLibrary>());
        engine::GameObject* tracking = engine::GameObject::New(PellwickHelper::ObjectName);
        tracking->AddComponent<PellwickHelper>();
        tracking->SetActive(false);
    }
    void TearDown() override {
        MiniFramework::Role::ClearAll();
        ResetStatics();
        UserData::Release();
        EngineTest::TearDown();
        if (native_ == Native::Scripted) {
            ARDEO::ZRNative::ResetInstance();
            engine::NativePlatform::Reset();
        }
        MiniFramework::MsgHandle::SetInstance(nullptr);
        if (!assets.empty()) std::filesystem::remove_all(assets);
    }
    // The runner's and the level loader's statics, and with the scripted native side the tracking
    // client's; a test that keeps more statics adds them after these.
    virtual void ResetStatics() {
        ActionMap::ResetStatics();
        Map::ResetStatics();
        if (native_ == Native::Scripted) PellwickHelper::ResetStatics();
    }
    // For Configure: the engine reads its assets from a new empty folder "<name>-<process id>" in the
    // temporary folder, removed after the test.
    void UseEmptyAssets(engine::EngineOptions& o, const std::string& name) {
        assets = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(assets);
        o.assetsDir = assets.string();
    }

    std::filesystem::path assets;

private:
    Native native_;
};

}  // namespace leveltest
