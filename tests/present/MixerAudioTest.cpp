/*
 * Plays engine audio sources through the real mixer and compares the state of its channels with
 * what the engine says. A test changes a source, the listener or a filter and then calls Frame,
 * which steps the engine and lets the mixer copy the new state to its channels; before that the
 * channels still show the old one. ClipChannel is empty when the source's clip holds no channel,
 * and one-shots are listed apart. The last test runs the low-pass arithmetic on plain samples with
 * no mixer.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/present/MixerAudio.h"
#include "support/EngineFixture.h"
#include "support/WavBytes.h"

using namespace engine;

namespace {

// Goes through real WAV bytes because the mixer needs samples to play; a clip made with
// AudioClip::Create has a length but no samples and gets no channel.
std::shared_ptr<AudioClip> WavClip(const std::string& name, float seconds) {
    std::string s = enginetest::SilentWav(seconds);
    return AudioClip::FromBytes(name, std::vector<uint8_t>(s.begin(), s.end()));
}

// The mixer on SDL's dummy device: channels really start, pause and stop, and nothing is heard. Clips
// are long enough in real time that only the engine's clock decides when they end.
class MixerAudioTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        // Set before Open, as SDL picks its driver when audio starts. The final 1 replaces a value
        // already present in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        EngineTest::SetUp();
        ASSERT_TRUE(mixer.Open());
        music = GameObject::New("music")->AddComponent<AudioSource>();
        music->clip = WavClip("theme", 30);
    }
    // The engine steps first and the mixer second, so the mixer sees the state of the frame just
    // finished. In the other order each check would be one frame behind.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            Frames(1);
            mixer.Update();
        }
    }
    int ClipVolume() { return mixer.ClipChannel(*music).value_or(MixerAudio::ChannelState{}).volume; }

    // It outlives the engine, so the sources go away while it is open.
    MixerAudio mixer;
    // Belongs to its game object, not to the fixture, so it must not be used once a test has
    // destroyed that object.
    AudioSource* music = nullptr;
};

TEST_F(MixerAudioTest, OpensAsTheEnginesBackendAndGivesItBackOnClose) {
    EXPECT_EQ(&AudioBackend::Current(), &mixer);
    mixer.Close();
    EXPECT_NE(&AudioBackend::Current(), &mixer);
    music->Play();  // the silent backend again: nothing to hear, nothing breaks
    Frame();
    EXPECT_TRUE(music->IsPlaying());
}

// Full volume is 128 and the factors multiply: source 1.0 with listener 0.25 gives 32. Ignoring
// the listener, 0.5 stays 64 even at listener volume 0. Each case sets all four inputs, so nothing
// carries over from the one before, and the channel keeps playing throughout.
TEST_F(MixerAudioTest, ChannelVolumeFollowsSourceMuteAndListenerWhilePlaying) {
    struct Case {
        float volume;
        bool mute;
        float listener;
        bool ignoreListener;
        int expected;
    };
    const Case cases[] = {
        {1.0f, false, 1.0f, false, 128}, {0.5f, false, 1.0f, false, 64}, {1.0f, false, 0.25f, false, 32},
        {1.0f, true, 1.0f, false, 0},    {0.5f, false, 0.0f, true, 64},  {0.0f, false, 1.0f, false, 0},
    };
    music->Play();
    Frame();
    for (const Case& c : cases) {
        music->volume = c.volume;
        music->mute = c.mute;
        music->ignoreListenerVolume = c.ignoreListener;
        AudioListener::SetVolume(c.listener);
        Frame();
        EXPECT_EQ(ClipVolume(), c.expected) << "volume " << c.volume << " mute " << c.mute << " listener "
                                            << c.listener << " ignoring it " << c.ignoreListener;
    }
}

// The source's own pause holds its clip alone, while the listener's pause holds the clip and the
// one-shots. ignoreListenerPause releases both at once, though the listener is still paused.
TEST_F(MixerAudioTest, SourcePauseAndListenerPauseHoldTheRightChannels) {
    music->Play();
    music->PlayOneShot(WavClip("click", 30));
    Frame();
    ASSERT_TRUE(mixer.ClipChannel(*music));
    ASSERT_EQ(mixer.OneShotChannels(*music).size(), 1u);

    music->Pause();
    Frame();
    EXPECT_TRUE(mixer.ClipChannel(*music)->paused);
    EXPECT_FALSE(mixer.OneShotChannels(*music)[0].paused) << "one-shots play on through the source's pause";
    music->UnPause();
    Frame();
    EXPECT_FALSE(mixer.ClipChannel(*music)->paused);

    AudioListener::SetPause(true);
    Frame();
    EXPECT_TRUE(mixer.ClipChannel(*music)->paused);
    EXPECT_TRUE(mixer.OneShotChannels(*music)[0].paused);
    music->ignoreListenerPause = true;
    Frame();
    EXPECT_FALSE(mixer.ClipChannel(*music)->paused);
    EXPECT_FALSE(mixer.OneShotChannels(*music)[0].paused);
    // Both are reset before the next frame, so the final check sees a normal source under a
    // running listener.
    music->ignoreListenerPause = false;
    AudioListener::SetPause(false);
    Frame();
    EXPECT_FALSE(mixer.ClipChannel(*music)->paused);
}

// A frame is 1/30 s, so 1 + 18 frames make about 0.63 s, past the 0.5 s clip. The engine's clock
// ends the channel, since the device may have played far less in real time. With loop set, the
// same stretch leaves the channel playing.
TEST_F(MixerAudioTest, EndsWhenTheEngineEndsAndLoopsWhenItLoops) {
    music->clip = WavClip("short", 0.5f);
    music->Play();
    Frame();
    ASSERT_TRUE(mixer.ClipChannel(*music));
    EXPECT_FALSE(mixer.ClipChannel(*music)->looping);
    Frame(18);  // 0.6 s of game time: the engine is past the end, whatever the device has played
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_FALSE(mixer.ClipChannel(*music));
    EXPECT_EQ(mixer.ChannelsInUse(), 0);

    music->loop = true;
    music->Play();
    Frame(18);
    ASSERT_TRUE(mixer.ClipChannel(*music));
    EXPECT_TRUE(mixer.ClipChannel(*music)->looping);
    EXPECT_TRUE(mixer.ClipChannel(*music)->playing);

    // Restarting many times holds one channel, not one per start.
    for (int i = 0; i < 40; ++i) {
        music->Play();
        Frame();
    }
    EXPECT_EQ(mixer.ChannelsInUse(), 1);
}

// At 1/30 s a frame, 13 frames are 0.43 s, still inside the delay, and 16 are 0.53 s, just past
// it. The spare frames on both sides keep rounding from deciding the result.
TEST_F(MixerAudioTest, DelayedStartWaitsOutTheDelay) {
    music->PlayDelayed(0.5f);
    Frame(13);
    EXPECT_FALSE(mixer.ClipChannel(*music));
    Frame(3);
    EXPECT_TRUE(mixer.ClipChannel(*music));
}

TEST_F(MixerAudioTest, StopDisableAndDestroyReleaseEveryChannel) {
    auto click = WavClip("click", 30);
    // Takes one channel for the clip and two for the one-shots. Asserting exactly 3 also shows
    // that the previous round left none behind.
    auto start = [&] {
        music->Play();
        music->PlayOneShot(click);
        music->PlayOneShot(click, 0.5f);
        Frame();
        ASSERT_EQ(mixer.ChannelsInUse(), 3);
    };
    start();
    music->Stop();
    Frame();
    EXPECT_EQ(mixer.ChannelsInUse(), 0);
    EXPECT_FALSE(mixer.ClipChannel(*music));

    start();
    music->gameObject()->SetActive(false);
    Frame();
    EXPECT_EQ(mixer.ChannelsInUse(), 0);
    // The object has to be active again, or the next start would have no channels to release.
    music->gameObject()->SetActive(true);

    start();
    // From here on only the mixer is asked, because the source goes away with its object.
    Object::Destroy(music->gameObject());
    Frame();
    EXPECT_EQ(mixer.ChannelsInUse(), 0);
}

// A one-shot's scale multiplies the source volume: 0.5 * 1 * 128 is 64 and 0.5 * 0.5 * 128 is 32.
// The list keeps the order of starting. Adding 40 more makes 42 at once, and none may be dropped
// or cut off for lack of a channel.
TEST_F(MixerAudioTest, OneShotsPlayAtTheirScaleAndMoreChannelsOpenWhenNeeded) {
    music->volume = 0.5f;
    music->PlayOneShot(WavClip("a", 30));
    music->PlayOneShot(WavClip("b", 30), 0.5f);
    Frame();
    auto shots = mixer.OneShotChannels(*music);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].volume, 64);
    EXPECT_EQ(shots[1].volume, 32);

    auto click = WavClip("click", 30);
    for (int i = 0; i < 40; ++i) music->PlayOneShot(click);
    Frame();
    EXPECT_EQ(mixer.OneShotChannels(*music).size(), 42u);
    for (const auto& s : mixer.OneShotChannels(*music)) EXPECT_TRUE(s.playing) << "channel " << s.channel;
}

// The source starts and runs three frames with the mixer closed, so Update has to cope with that
// state too. After reopening, one frame is enough to give it a channel, without a second Play.
TEST_F(MixerAudioTest, SourcesStartedBeforeTheMixerOpenedJoinIn) {
    mixer.Close();
    music->loop = true;
    music->Play();
    auto* silent = GameObject::New("made-up")->AddComponent<AudioSource>();
    silent->clip = AudioClip::Create("no samples", 30);
    silent->Play();
    Frame(3);
    ASSERT_TRUE(mixer.Open());
    Frame();
    EXPECT_TRUE(mixer.ClipChannel(*music));
    EXPECT_FALSE(mixer.ClipChannel(*silent)) << "a clip without samples has nothing to play";
    EXPECT_TRUE(silent->IsPlaying()) << "and the engine still counts it as playing";
}

// The mixer looks at the filter anew on each update, so adding, retuning, disabling or destroying
// it takes effect on a channel that is already playing, with no restart.
TEST_F(MixerAudioTest, LowPassFilterOnTheSourcesObjectFiltersItsChannel) {
    music->Play();
    Frame();
    EXPECT_FALSE(mixer.ClipChannel(*music)->lowPass);
    auto* filter = music->gameObject()->AddComponent<AudioLowPassFilter>();
    filter->cutoffFrequency = 800;
    Frame();
    EXPECT_TRUE(mixer.ClipChannel(*music)->lowPass);
    EXPECT_FLOAT_EQ(mixer.ClipChannel(*music)->cutoffHz, 800);
    filter->cutoffFrequency = 5000;  // as a tween moves it
    Frame();
    EXPECT_FLOAT_EQ(mixer.ClipChannel(*music)->cutoffHz, 5000);
    filter->SetEnabled(false);
    Frame();
    EXPECT_FALSE(mixer.ClipChannel(*music)->lowPass);
    filter->SetEnabled(true);
    Frame();
    EXPECT_TRUE(mixer.ClipChannel(*music)->lowPass);
    Object::Destroy(filter);
    // Two frames, so that the destruction has taken effect by the time the mixer last looks.
    Frame(2);
    EXPECT_FALSE(mixer.ClipChannel(*music)->lowPass);
}

// Checks gain at the two ends of the band. At 44100 Hz the highest frequency is 22050 Hz, so a
// cutoff of 30000 must leave samples exactly as they were, hence the bounds of 1.0 on both sides.
TEST(LowPass, PassesLowFrequenciesAndCutsHighOnes) {
    constexpr int kRate = 44100, kFrames = 4096;
    struct Case {
        float cutoff;
        bool alternating;  // the highest frequency there is, or a steady level
        float minGain, maxGain;
    };
    const Case cases[] = {
        {800, true, 0.0f, 0.1f},     // the top of the band is all but gone
        {800, false, 0.99f, 1.01f},  // a steady level comes through
        {30000, true, 1.0f, 1.0f},   // at or above the Nyquist rate nothing is filtered
        {-5, false, 0.99f, 1.01f},   // a nonsense cutoff does not silence a steady level
    };
    for (const Case& c : cases) {
        std::vector<int16_t> samples(kFrames * 2);
        // Stereo samples lie in pairs, both sides alike. Alternating frames run 10000, -10000,
        // 10000, which is half the sample rate; the steady case is 10000 throughout.
        for (int i = 0; i < kFrames; ++i)
            samples[i * 2] = samples[i * 2 + 1] =
                static_cast<int16_t>(c.alternating && i % 2 ? -10000 : 10000);
        // One remembered value per channel, starting from silence. That start is why the early
        // samples are still settling and are left out of the measurement.
        float state[2] = {0, 0};
        LowPassInPlace(samples.data(), kFrames, 2, LowPassAlpha(c.cutoff, kRate), state);
        // Past the filter's settling, the loudest sample of the last stretch against the input's 10000.
        int peak = 0;
        for (int i = kFrames - 256; i < kFrames; ++i) peak = std::max(peak, std::abs(samples[i * 2]));
        float gain = peak / 10000.0f;
        EXPECT_GE(gain, c.minGain) << "cutoff " << c.cutoff << (c.alternating ? " alternating" : " steady");
        EXPECT_LE(gain, c.maxGain) << "cutoff " << c.cutoff << (c.alternating ? " alternating" : " steady");
    }
}

}  // namespace
