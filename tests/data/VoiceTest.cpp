// The two sound switches as stored, and the background music states: playing, paused, stopped, and a
// change of piece by fade.
#include "data/Voice.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SoundFixture.h"
#include "engine/prefs/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace {

// Drives the static Voice calls and checks two things they leave behind: the strings in
// PlayerPrefs and the state of the source that Bg() returns. SetUp registers the two clips under
// Audio/, which the source later reports by their last path part. Calls alternate with Seconds or
// Frames, because the tests look for a started piece only after time has been stepped, while a
// pause is checked at once.
class VoiceTest : public soundtest::SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        Clip("Audio/bg", 10);
        Clip("Audio/victory", 20);
    }
};

TEST_F(VoiceTest, SwitchesAreStoredAsOneOrZeroAndMissingMeansOn) {
    struct Case {
        const std::string& key;
        std::function<bool()> get;
        std::function<void(bool)> set;
    };
    // SetMusic takes a second argument, so a lambda fixes it to false; both switches then share
    // one shape and one loop, and the music itself stays untouched.
    const Case cases[] = {
        {Voice::voice, Voice::GetVoice, Voice::SetVoice},
        {Voice::music, Voice::GetMusic, [](bool on) { Voice::SetMusic(on, false); }},
    };
    EXPECT_EQ(Voice::voice, "GameSetting_voice");
    EXPECT_EQ(Voice::music, "GameSetting_music");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Has to come before the first set, or the read below would test a stored value instead of
        // the default for a missing key.
        ASSERT_FALSE(PlayerPrefs::HasKey(c.key));
        EXPECT_TRUE(c.get());
        c.set(false);
        // The "?" fallback tells a missing key from a stored one: had set written nothing, this
        // would read "?".
        EXPECT_EQ(PlayerPrefs::GetString(c.key, "?"), "0");
        EXPECT_FALSE(c.get());
        c.set(true);
        EXPECT_EQ(PlayerPrefs::GetString(c.key, "?"), "1");
        EXPECT_TRUE(c.get());
        PlayerPrefs::SetString(c.key, "true");
        EXPECT_FALSE(c.get()) << "only \"1\" means on";
    }
    EXPECT_FALSE(Bg()->IsPlaying()) << "without DoMusic the music is left alone";
}

TEST_F(VoiceTest, SwitchingMusicOffPausesAndOnResumesTheSamePiece) {
    Voice::PlayNewBgMusic("BGM:bg");
    EXPECT_TRUE(Voice::IsPlayingBackMusic);
    Seconds(1);
    ASSERT_TRUE(Bg()->IsPlaying());
    ASSERT_EQ(Bg()->clip->name, "bg");

    Voice::SetMusic(false, true);
    EXPECT_EQ(PlayerPrefs::GetString(Voice::music, "?"), "0");
    EXPECT_TRUE(Voice::IsPauseBackMusic);
    EXPECT_TRUE(Bg()->IsPaused());
    float at = Bg()->Time();
    Seconds(1);
    EXPECT_FLOAT_EQ(Bg()->Time(), at);

    Voice::SetMusic(true, true);
    EXPECT_FALSE(Voice::IsPauseBackMusic);
    EXPECT_TRUE(Voice::IsPlayingBackMusic);
    // The source had played for about a second when paused, so a restart would have only three
    // frames behind it and fall short of the saved position.
    Frames(3);
    EXPECT_TRUE(Bg()->IsPlaying());
    EXPECT_GT(Bg()->Time(), at) << "resumed, not restarted";
    EXPECT_EQ(Bg()->clip->name, "bg");
}

TEST_F(VoiceTest, WithMusicOffNoCallStartsOrChangesMusic) {
    Voice::SetMusic(false, false);
    Voice::PlayNewBgMusic("SFX:victory");
    // The remembered name is left alone too, so switching music on later brings bg, not victory.
    EXPECT_EQ(Voice::BgMusicName, "BGM:bg");
    EXPECT_FALSE(Voice::IsPlayingBackMusic);
    Voice::PlayBgMusic();
    EXPECT_FALSE(Voice::IsPlayingBackMusic);
    Voice::PlayNewBgMusicByFade("victory", 0.3f, 3);
    // Outlasts the 0.3 wait plus the 3 second rise, 3.3 in all, so a late start would still be
    // caught.
    Seconds(4);
    EXPECT_FALSE(Bg()->IsPlaying());
    EXPECT_EQ(Bg()->clip, nullptr);

    // Music switched off while a piece plays: the side-story win must not bring music back.
    Voice::SetMusic(true, true);
    Seconds(1);
    ASSERT_TRUE(Bg()->IsPlaying());
    Voice::SetMusic(false, true);
    Voice::PlayNewBgMusicByFade("victory", 0.3f, 3);
    Seconds(4);
    EXPECT_FALSE(Bg()->IsPlaying());
    EXPECT_EQ(Bg()->clip->name, "bg");
}

TEST_F(VoiceTest, StoppedMusicStartsAgainAndPauseIgnoresTheSwitch) {
    Voice::PlayBgMusic();
    EXPECT_TRUE(Voice::IsPlayingBackMusic);
    Frames(1);
    ASSERT_TRUE(Bg()->IsPlaying());

    Voice::StopBackMusic();
    EXPECT_FALSE(Voice::IsPlayingBackMusic);
    Frames(2);
    EXPECT_FALSE(Bg()->IsPlaying());
    Voice::PlayBgMusic();
    EXPECT_TRUE(Voice::IsPlayingBackMusic);
    Frames(1);
    EXPECT_TRUE(Bg()->IsPlaying());

    // Stores the switch as off while the piece keeps playing, so the pause and the reset below
    // both run with music switched off.
    Voice::SetMusic(false, false);
    Voice::PauseBackMusic();
    EXPECT_TRUE(Voice::IsPauseBackMusic);
    EXPECT_TRUE(Bg()->IsPaused());
    Voice::ResetBgMusic();  // before every scene change
    EXPECT_TRUE(Bg()->IsPlaying());
}

TEST_F(VoiceTest, AFadeChangeStartsTheClipAfterTheFadeAndRaisesItsVolume) {
    Voice::PlayNewBgMusic("BGM:bg");
    Seconds(1);
    ASSERT_TRUE(Bg()->IsPlaying());

    Voice::PlayNewBgMusicByFade("victory", 0.3f, 3);
    EXPECT_EQ(Voice::BgMusicName, "BGM:bg");
    EXPECT_TRUE(Voice::IsPlayingBackMusic);
    EXPECT_FALSE(Voice::IsPauseBackMusic);
    // Still inside the 0.3 fade: the new clip is already set, but it stands at zero time and zero
    // volume.
    Seconds(0.2f);
    EXPECT_EQ(Bg()->clip->name, "victory");
    EXPECT_FLOAT_EQ(Bg()->Time(), 0.0f) << "waits out the fade time";
    EXPECT_FLOAT_EQ(Bg()->volume, 0.0f);
    // The first 0.1 completes the 0.3 wait, leaving 1.55 of the 3 second rise: 1.55 / 3 is about
    // 0.52, within the tolerance around 0.5.
    Seconds(0.1f + 1.5f + 0.05f);
    EXPECT_GT(Bg()->Time(), 1.4f);
    EXPECT_NEAR(Bg()->volume, 0.5f, 0.05f);
    // Brings the rise to 3.15 seconds, past its end, so the volume must rest at exactly 1.
    Seconds(1.6f);
    EXPECT_FLOAT_EQ(Bg()->volume, 1.0f);
    EXPECT_TRUE(Bg()->IsPlaying()) << "the fade-out of the old piece does not pause the new one";
}

}  // namespace
