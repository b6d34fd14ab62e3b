/*
 * Checks how audio clips read WAV bytes and how an AudioSource keeps its place in a clip. The clip
 * tests use no engine fixture: they build or damage a file's bytes and look at the load state and
 * the logged error. The source tests step frames of 1/30 s on a one-second clip and follow its
 * time through looping, delays and pauses, then check volume, one-shots and disabling.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"
#include "support/WavBytes.h"

using namespace engine;

namespace {

std::vector<uint8_t> Wav(int rate, int channels, int frames) {
    // SilentWav wants seconds. The cast comes before the division because 4000 / 8000 in integers
    // would be 0 rather than 0.5.
    std::string s = enginetest::SilentWav(static_cast<float>(frames) / rate, static_cast<uint32_t>(rate),
                                          static_cast<uint16_t>(channels));
    return {s.begin(), s.end()};
}

TEST(AudioClipTest, ReadsTheLengthOfAWavAndRefusesOtherBytes) {
    auto clip = AudioClip::FromBytes("beep", Wav(8000, 1, 4000));
    EXPECT_EQ(clip->LoadState(), AudioDataLoadState::Loaded);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_EQ(clip->Frequency(), 8000);
    LogCapture log;
    auto bad = AudioClip::FromBytes("junk", {1, 2, 3});
    EXPECT_EQ(bad->LoadState(), AudioDataLoadState::Failed);
    EXPECT_TRUE(log.Contains(LogType::Error, "junk"));
}

TEST(AudioClipTest, AWavWithoutChannelsOrRateIsRefused) {
    struct Case {
        const char* label;
        size_t field;  // offset of the format chunk's little-endian field
        int bytes;
        uint8_t fill;
    };
    for (const Case& c : {Case{"no channels", 22, 2, 0x00}, Case{"a rate of 0", 24, 4, 0x00},
                          Case{"a rate past INT_MAX", 24, 4, 0xFF}}) {
        SCOPED_TRACE(c.label);
        std::vector<uint8_t> wav = Wav(8000, 1, 400);
        // One field is overwritten in an otherwise valid file, so the failure can be put down to
        // it. Four bytes of 0xFF read as 4294967295, past INT_MAX.
        std::memset(wav.data() + c.field, c.fill, c.bytes);
        LogCapture log;
        auto clip = AudioClip::FromBytes("broken", wav);
        EXPECT_EQ(clip->LoadState(), AudioDataLoadState::Failed);
        EXPECT_TRUE(log.Contains(LogType::Error, "broken"));
    }
}

TEST(AudioClipTest, AChunkOfNearly4GiBEndsTheWalkInsteadOfLooping) {
    // An unknown chunk before the format whose length, plus its header, is 2^32 - 8 + 8.
    std::vector<uint8_t> wav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'j', 'u', 'n', 'k'};
    // Little-endian for 0xFFFFFFF8. Adding the 8-byte header in 32 bits would give 0, and a walk
    // that advances by 0 would read this chunk for ever.
    for (uint8_t b : {0xF8, 0xFF, 0xFF, 0xFF}) wav.push_back(b);
    wav.resize(64, 0);
    LogCapture log;
    auto clip = AudioClip::FromBytes("looping", wav);
    EXPECT_EQ(clip->LoadState(), AudioDataLoadState::Failed);
    EXPECT_TRUE(log.Contains(LogType::Error, "looping"));
}

class AudioSourceTest : public enginetest::EngineTest {
protected:
    AudioSource* src = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        src = GameObject::New("speaker")->AddComponent<AudioSource>();
        src->clip = AudioClip::Create("one-second", 1.0f);
        Frames(1);
    }
};

TEST_F(AudioSourceTest, APlayedClipEndsAfterItsLengthOrLoops) {
    src->Play();
    Frames(15);
    EXPECT_TRUE(src->IsPlaying());
    EXPECT_NEAR(src->Time(), 0.5f, 1e-4);
    Frames(15);
    EXPECT_FALSE(src->IsPlaying());

    src->loop = true;
    src->Play();
    // 45 frames are 1.5 s, which a one-second loop wraps to 0.5 s, counted from the fresh start
    // Play made.
    Frames(45);
    EXPECT_TRUE(src->IsPlaying());
    EXPECT_NEAR(src->Time(), 0.5f, 1e-3);
}

TEST_F(AudioSourceTest, SoundKeepsRealTimeAndHonoursPausesAndDelays) {
    Time::SetTimeScale(0);
    // Of the 30 frames below, 15 use up the delay and 15 play 0.5 s of the clip.
    src->PlayDelayed(0.5f);
    Frames(15);
    EXPECT_NEAR(src->Time(), 0.0f, 1e-4) << "the delay runs first";
    Frames(15);
    EXPECT_NEAR(src->Time(), 0.5f, 1e-3) << "a zero time scale does not stop sound";

    AudioListener::SetPause(true);
    Frames(10);
    EXPECT_NEAR(src->Time(), 0.5f, 1e-3);
    // The listener's pause is lifted before the source's own begins, so each is seen to hold the
    // time at 0.5 s without help from the other.
    AudioListener::SetPause(false);
    src->Pause();
    EXPECT_FALSE(src->IsPlaying());
    Frames(10);
    src->UnPause();
    EXPECT_TRUE(src->IsPlaying());
    EXPECT_NEAR(src->Time(), 0.5f, 1e-3);

    AudioListener::SetVolume(0.5f);
    src->volume = 0.8f;
    EXPECT_FLOAT_EQ(src->EffectiveVolume(), 0.4f);
    src->mute = true;
    EXPECT_FLOAT_EQ(src->EffectiveVolume(), 0.0f);
}

TEST_F(AudioSourceTest, OneShotsPlayBesideTheClipAndADisabledSourceFallsSilent) {
    src->Play();
    src->PlayOneShot(AudioClip::Create("blip", 0.2f));
    EXPECT_EQ(src->OneShots().size(), 1u);
    // 7 frames are 0.23 s, just past the blip's 0.2 s, while the one-second clip still has time to
    // run.
    Frames(7);
    EXPECT_TRUE(src->OneShots().empty());
    src->PlayOneShot(AudioClip::Create("blip", 0.2f));
    // Disabling ends the clip and the second blip at once, with no frame stepped in between.
    src->SetEnabled(false);
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_TRUE(src->OneShots().empty());
    src->Play();
    EXPECT_FALSE(src->IsPlaying()) << "a disabled source cannot play";
}

}  // namespace
