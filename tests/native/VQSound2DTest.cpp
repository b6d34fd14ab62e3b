/*
 * Checks the sound manager through its static interface, using short silent clips and simulated
 * time. An effect gets an id and a voice, which is an audio source kept in a small pool or made
 * for the moment, while music runs on one background source with its own fades, pause and mute.
 * Tests start a sound, let time pass, then look at the voice or source behind it. The manager's
 * state is static, so it is reset around each test, and the load-from-resources switch is set
 * again after a reset.
 */
#include "native/VQSound2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/data/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "support/EngineFixture.h"
#include "support/WavBytes.h"

using ARDEO::SoundBaseInfo;
using engine::AudioSource;
using engine::LogCapture;
using engine::LogType;
using engine::PlayerPrefs;

namespace {

std::string Wav(float seconds) {
    return enginetest::SilentWav(seconds);
}

// Only key, clip name and full volume are filled in. Everything else keeps its default, so a test
// sets just the fades, lists or modes it is about.
SoundBaseInfo Sound(const std::string& key, const std::string& name) {
    SoundBaseInfo st;
    st.Key = key;
    st.Name = name;
    st.Volume = 1;
    return st;
}

class VQSound2DTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The reset comes before the switch and before the component is added, so that the new
        // manager becomes the registered one and ids begin again.
        VQSound2D::ResetStatics();
        VQSound2D::isLoadFromResources = true;
        // The language decides which folder is searched first: "Audio/English/" and then plain
        // "Audio/".
        engine::Resources::AddBuiltIn("SettingAsset", R"({"Language": "English"})", ".json");
        for (const char* name : {"a", "b", "c", "c0", "c1", "c2", "n0", "n1", "tick", "theme", "night"})
            Clip(std::string("Audio/") + name, 1.0f);
        // Far shorter than the others, so it falls silent while its voice is still too young to be
        // reused.
        Clip("Audio/blip", 0.01f);
        root = engine::GameObject::New("_ZRLibraryEngine_");
        root->AddComponent<VQSound2D>();
        Frames(1);
    }
    void TearDown() override {
        VQSound2D::ResetStatics();
        EngineTest::TearDown();
    }
    static void Clip(const std::string& path, float seconds) {
        engine::Resources::AddBuiltIn(path, Wav(seconds), ".wav");
    }
    // Gives the clip on the voice last started for the key, or an empty string if the key is
    // unknown or its voice holds no clip. Callers that take the last character must therefore ask
    // while the sound is still playing.
    static std::string ClipOf(const std::string& key) {
        auto info = VQSound2D::GetAudioInfo(key);
        return info && info->Source && info->Source->clip ? info->Source->clip->name : "";
    }
    static AudioSource* Bg() { return VQSound2D::BackgroundSource(); }
    // Includes sources that do not belong to effects, so the pool test compares with a count taken
    // beforehand.
    size_t SourceCount() const { return root->GetComponents<AudioSource>().size(); }

    engine::GameObject* root = nullptr;
};

TEST_F(VQSound2DTest, IdsStartAt1025AndAReusedVoiceTakesANewId) {
    int first = VQSound2D::PlaySoundEffect(Sound("A", "a"));
    EXPECT_EQ(first, 1025);
    EXPECT_TRUE(VQSound2D::IsPlaying(first));
    // The clip lasts 1 s, so after 1.2 s the voice is silent and old enough to be used again.
    Seconds(1.2f);
    EXPECT_FALSE(VQSound2D::IsPlaying(first));

    int second = VQSound2D::PlaySoundEffect(Sound("B", "b"));
    EXPECT_EQ(second, 1026);
    EXPECT_EQ(VQSound2D::Voices().size(), 1u) << "the silent voice is reused";
    // Ids belong to a play and not to a voice: once 1026 takes the voice over, 1025 finds nothing.
    // A caller that kept the old id therefore cannot stop or pause the new sound by mistake.
    EXPECT_FALSE(VQSound2D::FindEffect(first).has_value());
    EXPECT_FALSE(VQSound2D::IsPlaySoundEffect("A")) << "the key's old id finds nothing";
    EXPECT_TRUE(VQSound2D::IsPlaySoundEffect("B"));
    VQSound2D::StopEffect(-5, true);  // ignored
    EXPECT_TRUE(VQSound2D::IsPlaying(second));
}

TEST_F(VQSound2DTest, TwoVoicesAreKeptAndATemporaryOneIsSweptOnceSilent) {
    size_t before = SourceCount();
    int a = VQSound2D::PlaySoundEffect(Sound("A", "a"));
    int b = VQSound2D::PlaySoundEffect(Sound("B", "b"));
    int c = VQSound2D::PlaySoundEffect(Sound("C", "c"));
    EXPECT_TRUE(VQSound2D::FindEffect(a)->IsInPool);
    EXPECT_TRUE(VQSound2D::FindEffect(b)->IsInPool);
    // The pool keeps two voices. With both busy the third sound gets a temporary source, which the
    // sweep later removes.
    EXPECT_FALSE(VQSound2D::FindEffect(c)->IsInPool);
    EXPECT_EQ(SourceCount(), before + 3);

    Seconds(2.5f);  // all silent, and the sweep has run
    EXPECT_EQ(VQSound2D::Voices().size(), 2u);
    EXPECT_FALSE(VQSound2D::FindEffect(c).has_value());
    EXPECT_EQ(SourceCount(), before + 2);
    for (const PlayingEffectInfo& v : VQSound2D::Voices()) EXPECT_TRUE(v.IsInPool);
}

TEST_F(VQSound2DTest, YoungAndPausedVoicesAreNeitherReusedNorSwept) {
    int blip = VQSound2D::PlaySoundEffect(Sound("blip", "blip"));
    Frames(1);  // silent already, but younger than 0.1 s
    ASSERT_FALSE(VQSound2D::IsPlaying(blip));
    VQSound2D::PlaySoundEffect(Sound("A", "a"));
    EXPECT_EQ(VQSound2D::Voices().size(), 2u);

    // No time has passed since the blip, so it is still too young to give up its voice, and "A" is
    // playing. "B" therefore needs a third, temporary voice, the kind the sweep would normally
    // take.
    int temp = VQSound2D::PlaySoundEffect(Sound("B", "b"));
    VQSound2D::PauseEffect("B");
    EXPECT_TRUE(VQSound2D::FindEffect(temp)->IsPause);
    EXPECT_FALSE(VQSound2D::IsPlaying(temp));
    // Long enough for the sweep to run. A paused voice is not playing, so a sweep or a reuse that
    // looked only at silence would lose it and the resume below would fail.
    Seconds(2.5f);
    ASSERT_TRUE(VQSound2D::FindEffect(temp).has_value()) << "a paused voice keeps its place";
    VQSound2D::PlaySoundEffect(Sound("C", "c"));
    EXPECT_TRUE(VQSound2D::FindEffect(temp).has_value()) << "and is not reused";

    VQSound2D::ResumeEffect(temp);
    EXPECT_TRUE(VQSound2D::IsPlaying(temp));
    EXPECT_FALSE(VQSound2D::FindEffect(temp)->IsPause);
    VQSound2D::StopEffect(temp, true);
    EXPECT_FALSE(VQSound2D::FindEffect(temp).has_value()) << "a stopped temporary voice goes at once";
}

TEST_F(VQSound2DTest, PlayModesChooseVariants) {
    // Both modes go on from the last choice: never the same twice, or the next in turn.
    struct Case {
        const char* mode;
        const char* names;
        int variants;
    };
    for (const Case& c :
         {Case{"NoRepetitionRandom", "n0:n1", 2}, Case{"InTurn", "c0:c1:c2", 3}, Case{"", "c0:c1:c2", 3}}) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.names);
        SoundBaseInfo st = Sound(std::string("k") + c.mode, c.names);
        st.PlayMode = c.mode;
        // The first choice is not fixed, so there is nothing to compare until one variant has been
        // heard.
        int last = -1;
        for (int i = 0; i < 6; ++i) {
            ASSERT_NE(VQSound2D::PlaySoundEffect(st), -1);
            // The clip names end in their variant number, so "c2" gives 2. It is read before the
            // stop, while the voice still holds its clip.
            int chosen = ClipOf(st.Key).back() - '0';
            if (last >= 0) {
                // One formula serves both modes. With two variants, not repeating 0 leaves (0 + 1)
                // % 2 = 1, and taking turns over three goes from 2 to (2 + 1) % 3 = 0.
                EXPECT_EQ(chosen, (last + 1) % c.variants);
            }
            last = chosen;
            VQSound2D::StopAllEffect(true);
        }
    }

    // A direct index plays that variant and leaves the order memory alone.
    SoundBaseInfo st = Sound("turns", "c0:c1:c2");
    VQSound2D::PlaySoundEffect(st);
    int start = ClipOf("turns").back() - '0';
    // With a start of 0 this plays variant 2 by index, and the next ordinary play gives 1. Had the
    // index been remembered, that play would have given 0.
    VQSound2D::PlaySoundEffect(st, (start + 2) % 3);
    EXPECT_EQ(ClipOf("turns").back() - '0', (start + 2) % 3);
    VQSound2D::PlaySoundEffect(st);
    EXPECT_EQ(ClipOf("turns").back() - '0', (start + 1) % 3);

    // NormalRandom neither follows nor writes the order memory.
    st.PlayMode = "NormalRandom";
    // A fixed seed makes the thirty picks the same on each run, so the check that each variant
    // turns up cannot fail by chance.
    engine::Random::InitState(7);
    std::vector<int> seen(3, 0);
    for (int i = 0; i < 30; ++i) {
        VQSound2D::PlaySoundEffect(st);
        ++seen[ClipOf("turns").back() - '0'];
        VQSound2D::StopAllEffect(true);
    }
    for (int count : seen) EXPECT_GT(count, 0);
    st.PlayMode = "";
    VQSound2D::PlaySoundEffect(st);
    // The last remembered turn was start + 1, so the next is start + 2. The thirty random plays in
    // between have not moved it.
    EXPECT_EQ(ClipOf("turns").back() - '0', (start + 2) % 3);
}

TEST_F(VQSound2DTest, ExclusionBlocksTheSoundAndItsStopList) {
    VQSound2D::PlaySoundEffect(Sound("A", "a"));
    VQSound2D::PlaySoundEffect(Sound("C", "c"));
    SoundBaseInfo blocked = Sound("B", "b");
    // One playing name in the comma-separated list is enough to block the sound, although "X" was
    // never played. The block is decided before the stop list is looked at, so "C" goes on.
    blocked.MutexSoundID = "X,A";
    blocked.MutexAndStopSoundID = "C";
    LogCapture log;
    EXPECT_EQ(VQSound2D::PlaySoundEffect(blocked), -1);
    EXPECT_TRUE(log.Contains(LogType::Log, "播放声音失败[被互斥掉了!]: B"));
    EXPECT_TRUE(VQSound2D::IsPlaySoundEffect("C")) << "the stop list did not run";

    SoundBaseInfo stopper = Sound("D", "b");
    // A name that is not playing is passed over and does not prevent the rest of the list or the
    // new sound.
    stopper.MutexAndStopSoundID = "A,C,unknown";
    EXPECT_NE(VQSound2D::PlaySoundEffect(stopper), -1);
    EXPECT_FALSE(VQSound2D::IsPlaySoundEffect("A"));
    EXPECT_FALSE(VQSound2D::IsPlaySoundEffect("C"));
    EXPECT_TRUE(VQSound2D::IsPlaySoundEffect("D"));
}

TEST_F(VQSound2DTest, StopListRunsEvenWhenTheSoundThenCannotStart) {
    struct Case {
        const char* what;
        const char* name;
        bool muteEffects;
        const char* warning;
    };
    for (const Case& c : {Case{"muted", "b", true, nullptr},
                          Case{"missing clip", "nothing", false,
                               "未找到  Audio Clip :Audio/English/nothing 和 Audio/nothing"}}) {
        SCOPED_TRACE(c.what);
        // The first case leaves effects muted, and "A" could not start in the second case without
        // this.
        VQSound2D::SetMuteSoundEffect(false);
        VQSound2D::PlaySoundEffect(Sound("A", "a"));
        ASSERT_TRUE(VQSound2D::IsPlaySoundEffect("A"));
        VQSound2D::SetMuteSoundEffect(c.muteEffects);
        SoundBaseInfo st = Sound("S", c.name);
        st.MutexAndStopSoundID = "A";
        LogCapture log;
        EXPECT_EQ(VQSound2D::PlaySoundEffect(st), -1);
        // The stop list runs before the mute switch and the clip are checked, so "A" is gone even
        // though nothing takes its place. The failed sound itself leaves no entry under its key.
        EXPECT_FALSE(VQSound2D::IsPlaySoundEffect("A"));
        EXPECT_FALSE(VQSound2D::GetAudioInfo("S").has_value());
        if (c.warning) {
            EXPECT_TRUE(log.Contains(LogType::Warning, c.warning));
        }
    }
    LogCapture log;
    // Index 1 of "a::b" is the empty name between the two colons, so the play fails with its own
    // warning before a clip is looked for.
    EXPECT_EQ(VQSound2D::PlaySoundEffect(Sound("E", "a::b"), 1), -1);
    EXPECT_TRUE(log.Contains(LogType::Warning, "没有指定的音效资源-播放失败:E"));
}

TEST_F(VQSound2DTest, OneShotsMixOverTheMusicWithoutIdAndSurviveStopAll) {
    SoundBaseInfo st = Sound("O", "tick");
    st.Volume = 0.5f;
    // The -1 here is not a failure: a one-shot has no voice and so no id to return. It also cannot
    // be found by key or stopped like an effect.
    EXPECT_EQ(VQSound2D::PlaySoundEffectOneShot(st), -1);
    EXPECT_FALSE(VQSound2D::GetAudioInfo("O").has_value());
    ASSERT_EQ(Bg()->OneShots().size(), 1u);
    // The sound's volume goes along as a scale on the one-shot, because it shares its source with
    // the music.
    EXPECT_FLOAT_EQ(Bg()->OneShots()[0].volumeScale, 0.5f);
    VQSound2D::StopAllEffect(true);
    EXPECT_EQ(Bg()->OneShots().size(), 1u);
    EXPECT_TRUE(VQSound2D::Voices().empty());
}

TEST_F(VQSound2DTest, EffectsFadeInAfterTheirDelayAndFadeOutWhenStopped) {
    SoundBaseInfo st = Sound("L", "a");
    st.IsLoop = true;
    st.Delay = 0.5f;
    st.FadeInTime = 1.0f;
    st.FadeOutTime = 1.0f;
    st.Volume = 0.8f;
    int id = VQSound2D::PlaySoundEffect(st);
    // The pointer can be kept because this is a pool voice, whose source stays after the sound is
    // stopped.
    AudioSource* source = VQSound2D::FindEffect(id)->Source.Get();
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(source->volume, 0.0f);
    EXPECT_GT(source->DelayRemaining(), 0.0f);
    Seconds(0.6f);
    // One second has passed, half of it delay, so the fade-in is halfway: 0.5 * 0.8 = 0.4. The
    // tolerance allows for the volume moving in steps, frame by frame.
    EXPECT_NEAR(source->volume, 0.4f, 0.06f);
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(source->volume, 0.8f);
    EXPECT_TRUE(VQSound2D::IsPlaying(id)) << "it loops";

    VQSound2D::StopEffect(id, false);
    Seconds(0.5f);
    EXPECT_TRUE(VQSound2D::IsPlaying(id));
    // Halfway through the 1 s fade-out the level is again 0.4 and the sound still plays. It ends,
    // and lets go of its clip, only when the fade is over.
    EXPECT_NEAR(source->volume, 0.4f, 0.06f);
    Seconds(0.6f);
    EXPECT_FALSE(VQSound2D::IsPlaying(id));
    EXPECT_EQ(source->clip, nullptr);
    EXPECT_TRUE(VQSound2D::FindEffect(id).has_value()) << "a pool voice stays, idle";
}

TEST_F(VQSound2DTest, AFadeOutStillRunningDoesNotReachTheVoicesNextSound) {
    SoundBaseInfo slow = Sound("S", "a");
    slow.FadeOutTime = 3.0f;
    int id = VQSound2D::PlaySoundEffect(slow);
    AudioSource* source = VQSound2D::FindEffect(id)->Source.Get();
    Seconds(0.5f);
    VQSound2D::StopEffect(id, false);
    // The sound began at 0 and was stopped at 0.5 s, so its 3 s fade would run to 3.5 s, while the
    // clip ends at 1 s. At 1.2 s the voice is free for reuse with the fade unfinished.
    Seconds(0.7f);  // the clip has ended while its fade-out runs on
    int next = VQSound2D::PlaySoundEffect(Sound("B", "b"));
    ASSERT_EQ(VQSound2D::FindEffect(next)->Source.Get(), source);
    Seconds(0.5f);
    // If the old fade still had hold of the source, it would be 1.2 s into its 3 s and the volume
    // about 0.6.
    EXPECT_FLOAT_EQ(source->volume, 1.0f);
    EXPECT_TRUE(VQSound2D::IsPlaying(next));
}

TEST_F(VQSound2DTest, ClipDataIsReleasedOnlyWhenNoVoicePlaysIt) {
    std::vector<std::string> released;
    VQSound2D::OnReleaseAudioData.Add(
        [&](std::shared_ptr<engine::AudioClip> c) { released.push_back(c->name); });
    // "A" plays from 0 to 1 s and "A2" from 0.5 to 1.5 s, both with clip "a". At 1.1 s only the
    // first voice is free, and at 1.7 s only the second, as "B" then holds the first.
    int first = VQSound2D::PlaySoundEffect(Sound("A", "a"));
    Seconds(0.5f);
    int second = VQSound2D::PlaySoundEffect(Sound("A2", "a"));
    Seconds(0.6f);  // the first has finished, the second still plays "a"
    ASSERT_FALSE(VQSound2D::IsPlaying(first));
    ASSERT_TRUE(VQSound2D::IsPlaying(second));

    VQSound2D::PlaySoundEffect(Sound("B", "b"));  // takes over the first voice
    // The first voice has dropped clip "a", but the second is still playing it, and releasing the
    // data now would cut that sound off.
    EXPECT_TRUE(released.empty());
    EXPECT_TRUE(VQSound2D::IsPlaying(second));
    Seconds(0.6f);
    VQSound2D::PlaySoundEffect(Sound("C", "c"));  // takes over the second voice
    EXPECT_EQ(released, std::vector<std::string>{"a"});
}

TEST_F(VQSound2DTest, MusicPlaysFromTheLanguageFolderFirstAndOnceByName) {
    // Twice as long as the plain "theme", so the clip's length tells which folder it came from.
    Clip("Audio/English/theme", 2.0f);
    SoundBaseInfo st = Sound("BGM:bg", "theme");
    st.Volume = 0.6f;
    st.FadeInTime = 1.0f;
    LogCapture log;
    VQSound2D::PlayBackground(st);
    EXPECT_TRUE(log.Contains(LogType::Log, "PlayBackgroundMusic Audio/theme"));
    ASSERT_TRUE(Bg()->IsPlaying());
    EXPECT_FLOAT_EQ(Bg()->clip->Length(), 2.0f) << "the English clip";
    EXPECT_TRUE(Bg()->loop);
    Seconds(0.5f);
    EXPECT_NEAR(Bg()->volume, 0.3f, 0.05f);
    Seconds(0.7f);
    // About 1.2 s into a 2 s loop, so the position has not wrapped round. A restart would put it
    // back near zero and fail the comparison below.
    float at = Bg()->Time();
    VQSound2D::PlayBackgroundMusic("theme", st);
    Frames(1);
    EXPECT_GT(Bg()->Time(), at) << "the same name plays on";
    EXPECT_FLOAT_EQ(Bg()->volume, 0.6f);

    VQSound2D::PlayBackgroundMusic("nowhere", st);
    EXPECT_TRUE(log.Contains(LogType::Log, "VQSound2D: not found audio clip nowhere"));
    // A name that cannot be loaded leaves the current music in place.
    EXPECT_EQ(Bg()->clip->name, "theme");
}

TEST_F(VQSound2DTest, AStopStillFadingDoesNotStopTheNextMusic) {
    SoundBaseInfo theme = Sound("BGM:bg", "theme");
    theme.FadeOutTime = 1.0f;
    VQSound2D::PlayBackground(theme);
    Seconds(0.5f);
    VQSound2D::StopBackgroundMusic();
    Seconds(0.5f);
    EXPECT_NEAR(Bg()->volume, 0.5f, 0.06f);
    // The first stop has already cleared the current music, although its fade is still running, so
    // this one must not start another.
    VQSound2D::StopBackgroundMusic();  // nothing current: nothing more

    SoundBaseInfo night = Sound("BGM:night", "night");
    night.FadeInTime = 0.5f;
    VQSound2D::PlayBackground(night);
    // The old fade had 0.5 s left, so this wait goes well past the moment when it would have
    // stopped the source.
    Seconds(1.5f);
    EXPECT_TRUE(Bg()->IsPlaying());
    EXPECT_EQ(Bg()->clip->name, "night");
    EXPECT_FLOAT_EQ(Bg()->volume, 1.0f);

    VQSound2D::StopBackgroundMusic();
    Seconds(1.1f);
    EXPECT_FALSE(Bg()->IsPlaying());
    // Playing the music that is already current changes nothing, so a stop has to forget the name
    // or "theme" could not be started a second time.
    VQSound2D::PlayBackground(theme);  // a stopped name may start again
    EXPECT_TRUE(Bg()->IsPlaying());
}

TEST_F(VQSound2DTest, MusicPausesAndFadesPausesAndResumes) {
    SoundBaseInfo st = Sound("BGM:bg", "theme");
    st.Volume = 0.8f;
    st.FadeOutTime = 0.5f;
    st.FadeInTime = 0.5f;
    VQSound2D::FadePauseBackgroundMusic(0);  // nothing current yet
    VQSound2D::PlayBackground(st);
    Seconds(0.6f);
    VQSound2D::PauseBackgroundMusic();
    EXPECT_FALSE(Bg()->IsPlaying());
    VQSound2D::ResumeBackgroundMusic();
    EXPECT_TRUE(Bg()->IsPlaying());

    // No duration is given, yet the fade takes between 0.3 and 0.6 s, in line with the sound's
    // FadeOutTime of 0.5 s. After 0.3 s the level should be near 0.8 * 0.4 = 0.32.
    VQSound2D::FadePauseBackgroundMusic(0);
    Seconds(0.3f);
    EXPECT_TRUE(Bg()->IsPlaying());
    EXPECT_LT(Bg()->volume, 0.6f);
    Seconds(0.3f);
    EXPECT_FALSE(Bg()->IsPlaying());
    EXPECT_FLOAT_EQ(Bg()->volume, 0.8f) << "back to the old level for the resume";

    VQSound2D::FadeResumeBackgroundMusic(1.0f);
    EXPECT_TRUE(Bg()->IsPlaying());
    Seconds(0.5f);
    // The given 1 s counts here, not the sound's FadeInTime of 0.5 s, which would already have
    // brought the volume back to 0.8.
    EXPECT_NEAR(Bg()->volume, 0.4f, 0.06f);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(Bg()->volume, 0.8f);
}

TEST_F(VQSound2DTest, LowPassAndVolumeFadesAreUndone) {
    SoundBaseInfo st = Sound("BGM:bg", "theme");
    st.Volume = 0.8f;
    VQSound2D::PlayBackground(st);
    Frames(2);
    // With false as the first argument only the low-pass filter is used. Its cutoff slides down to
    // 800 over less than half a second.
    VQSound2D::SetBackgroundFade(false, 0, 0);
    auto* filter = root->GetComponent<engine::AudioLowPassFilter>();
    ASSERT_NE(filter, nullptr);
    Seconds(0.2f);
    EXPECT_GT(filter->cutoffFrequency, 800.0f);
    EXPECT_LT(filter->cutoffFrequency, 5000.0f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(filter->cutoffFrequency, 800.0f);
    VQSound2D::RemoveBackgroundFade();
    // The filter is looked for only after a frame, since a destroyed component goes at the end of
    // the frame.
    Frames(1);
    EXPECT_EQ(root->GetComponent<engine::AudioLowPassFilter>(), nullptr);
    EXPECT_FLOAT_EQ(Bg()->volume, 0.8f) << "a low-pass alone leaves the volume";

    VQSound2D::SetBackgroundFade(true, 0.2f, 0);
    // The second call comes while the volume is already lowered to 0.2. The level to restore must
    // remain the 0.8 from before the first call, or the music would come back too quiet.
    VQSound2D::SetBackgroundFade(true, 0.1f, 0);
    EXPECT_FLOAT_EQ(Bg()->volume, 0.1f);
    VQSound2D::RemoveBackgroundFade();
    EXPECT_FLOAT_EQ(Bg()->volume, 0.8f);
}

TEST_F(VQSound2DTest, MuteSwitchesLiveInThePreferenceStore) {
    std::vector<bool> raised;
    VQSound2D::OnMuteCallback.Add([&](bool m) { raised.push_back(m); });
    VQSound2D::SetMute(true);
    EXPECT_EQ(PlayerPrefs::GetInt("isSound2DMute"), 1);
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.0f);
    // Changing the stored value directly alters what Mute() answers but raises no callback, so
    // only the two SetMute calls appear in the list below.
    PlayerPrefs::SetInt("isSound2DMute", 0);
    EXPECT_FALSE(VQSound2D::Mute()) << "read on every call";
    VQSound2D::SetMute(false);
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 1.0f);
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));

    // This first read fills the cache, so the stored 1 written next goes unseen until
    // SetMuteSoundEffect is called.
    EXPECT_FALSE(VQSound2D::MuteSoundEffect());
    PlayerPrefs::SetInt("isSound2DMuteSoundEffect", 1);
    EXPECT_FALSE(VQSound2D::MuteSoundEffect()) << "read once, then cached";
    VQSound2D::SetMuteSoundEffect(true);
    EXPECT_EQ(VQSound2D::PlayEffect(VQSound2D::LoadClip("a")), -1);

    VQSound2D::PlayBackground(Sound("BGM:bg", "theme"));
    VQSound2D::SetMuteBackground(true);
    EXPECT_EQ(PlayerPrefs::GetInt("isSound2DMuteBackground"), 1);
    EXPECT_TRUE(Bg()->mute);
    VQSound2D::SetMuteBackground(false);
    EXPECT_FALSE(Bg()->mute);
}

TEST_F(VQSound2DTest, ANewManagerStartsFromTheStoredSwitches) {
    // The switches must be stored before the component is added, because the new manager applies
    // them as it wakes.
    PlayerPrefs::SetInt("isSound2DMute", 1);
    PlayerPrefs::SetInt("isSound2DMuteBackground", 1);
    // The manager from set-up still exists on its object, but the statics no longer point to it,
    // so the next one added is registered.
    VQSound2D::ResetStatics();
    VQSound2D::isLoadFromResources = true;
    engine::GameObject* other = engine::GameObject::New("second");
    other->AddComponent<VQSound2D>();
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.0f);
    ASSERT_NE(Bg(), nullptr);
    EXPECT_TRUE(Bg()->mute);
    VQSound2D::SetMuteBackground(false);
    VQSound2D::PlayBackground(Sound("BGM:bg", "theme"));
    EXPECT_FALSE(Bg()->mute);

    // A later manager is not registered and adds nothing.
    engine::GameObject* third = engine::GameObject::New("third");
    third->AddComponent<VQSound2D>();
    EXPECT_EQ(VQSound2D::Instance(), other->GetComponent<VQSound2D>());
    EXPECT_TRUE(third->GetComponents<AudioSource>().empty());
}

TEST_F(VQSound2DTest, WithoutManagerNothingPlaysAndTheFadesWarn) {
    // Drops the registered manager while its component stays on the root. Plays then return -1,
    // and the background fades log a warning and do nothing.
    VQSound2D::ResetStatics();
    VQSound2D::isLoadFromResources = true;
    LogCapture log;
    EXPECT_EQ(VQSound2D::PlaySoundEffect(Sound("A", "a")), -1);
    EXPECT_EQ(VQSound2D::PlayEffect(VQSound2D::LoadClip("a")), -1);
    EXPECT_FALSE(VQSound2D::IsPlaying(1025));
    VQSound2D::SetBackgroundFade(true, 0.5f, 0);
    VQSound2D::RemoveBackgroundFade();
    EXPECT_TRUE(log.Contains(LogType::Warning, "SetBackgroundFade instance is null"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "RemoveBackgroundFade instance is null"));
}

TEST_F(VQSound2DTest, AsyncPlayAndPositionalSounds) {
    auto* manager = root->GetComponent<VQSound2D>();
    manager->StartCoroutine(VQSound2D::PlaySoundEffectAsync(Sound("A", "a:b"), 1));
    // The loading runs as a coroutine, so the voice has its clip only after some frames.
    Frames(2);
    EXPECT_EQ(ClipOf("A"), "b");

    // Shows that the callback ran at all. A missing clip must still be reported, as null, or
    // whoever waits for it would wait for ever.
    bool called = false;
    manager->StartCoroutine(VQSound2D::LoadClip("nothing", [&](std::shared_ptr<engine::AudioClip> c) {
        called = true;
        EXPECT_EQ(c, nullptr);
    }));
    Frames(2);
    EXPECT_TRUE(called);

    engine::GameObject* door = engine::GameObject::New("door");
    SoundBaseInfo creak = Sound("creak", "c");
    creak.Volume = 0.3f;
    VQSound2D::PlaySoundEffect3D(door, creak, 1, 10, 0);
    VQSound2D::PlaySoundEffect3D(door, creak, 1, 10, 0);  // the source at index 0 again
    auto sources = door->GetComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_TRUE(sources[0]->IsPlaying());
    EXPECT_FLOAT_EQ(sources[0]->volume, 0.3f);
    // Index 5 lies beyond the one source the door has, so a single new source is added, not enough
    // to fill up to that index. The -1 passed to the stop below means all of them.
    VQSound2D::PlaySoundEffect3D(door, creak, 1, 10, 5);
    EXPECT_EQ(door->GetComponents<AudioSource>().size(), 2u);
    VQSound2D::StopSoundEffect3D(door, -1);
    for (AudioSource* s : door->GetComponents<AudioSource>()) EXPECT_FALSE(s->IsPlaying());
}

}  // namespace
