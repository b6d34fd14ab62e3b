#pragma once
// A sound manager on the application root, French as the build's language, and silent clips built in
// memory: each clip's length tells which file was loaded.
#include <cstdint>
#include <string>

#include "base/SettingReader.h"
#include "data/Common.h"
#include "data/Voice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "native/VQSound2D.h"
#include "support/EngineFixture.h"
#include "support/WavBytes.h"

namespace soundtest {

inline std::string Wav(float seconds) {
    return enginetest::SilentWav(seconds);
}

class SoundFixture : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetSound();
        VQSound2D::isLoadFromResources = true;
        engine::Resources::AddBuiltIn("SettingAsset", R"({"Language": "French"})", ".json");
        root = engine::GameObject::New("_ZRLibraryEngine_");
        root->AddComponent<VQSound2D>();
        Frames(1);
    }
    void TearDown() override {
        ResetSound();
        EngineTest::TearDown();
    }
    static void ResetSound() {
        VQSound2D::ResetStatics();
        Common::ResetSoundStatics();
        Voice::ResetStatics();
        // Later tests read the shipped settings asset again.
        ARDEO::SettingReader::Unload();
    }
    static void Clip(const std::string& path, float seconds) {
        engine::Resources::AddBuiltIn(path, Wav(seconds), ".wav");
    }
    static engine::AudioSource* Bg() { return VQSound2D::BackgroundSource(); }

    engine::GameObject* root = nullptr;
};

}  // namespace soundtest
