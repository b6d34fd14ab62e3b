// Sound effects and music by sound key: the row's clip variants and settings, exclusion, the language
// folder, the effects switch and the key-to-id bookkeeping.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "SoundFixture.h"
#include "data/Common.h"
#include "data/Voice.h"
#include "data/tables/SoundTemplate.h"
#include "engine/core/Debug.h"
#include "engine/data/Random.h"
#include "engine/prefs/PlayerPrefs.h"

using engine::LogCapture;
using engine::LogType;

namespace {

// Builds a row by hand, so a test can use keys and exclusion lists that the sound table does not
// contain. Delay and IsLoop keep their defaults.
SoundTemplate Row(const std::string& key, const std::string& name, const std::string& mutex = "",
                  const std::string& mutexAndStop = "") {
    SoundTemplate row;
    row.key = key;
    row.Name = name;
    row.MutexSoundID = mutex;
    row.MutexAndStopSoundID = mutexAndStop;
    row.Volume = 1;
    return row;
}

// Hands over the row itself along with its settings, so the key need not be in the table.
int PlayRow(const SoundTemplate& row) {
    return Common::PlaySoundEffect(row.key, row.Delay, row.IsLoop, row.Volume, false, &row);
}

class CommonSoundTest : public soundtest::SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        for (const char* name : {"right", "run", "1031f", "1109d", "a", "b"})
            Clip(std::string("Audio/") + name, 1);
        Clip("Audio/wrong", 1);
        // The same name exists in both folders with different lengths, 2 and 1, so a test can tell
        // by length which one was chosen.
        Clip("Audio/French/wrong", 2);
        Clip("Audio/bg", 3);
    }
    // Yields an empty string when the id, its source or its clip is missing, so a comparison fails
    // cleanly instead of dereferencing null.
    static std::string ClipOf(int id) {
        auto voice = VQSound2D::FindEffect(id);
        return voice && voice->Source && voice->Source->clip ? voice->Source->clip->name : "";
    }
};

TEST_F(CommonSoundTest, AKeyPlaysItsRowsClipWithTheRowsLoopVolumeAndDelay) {
    struct Case {
        const char* key;
        const char* clip;
        bool loop;
    };
    // SFX:1031e plays 1031f, which shows that the clip comes from the row's name and not from the
    // key.
    for (const Case& c : {Case{"SFX:right", "right", false}, Case{"SFX:run", "run", true},
                          Case{"SFX:1031e", "1031f", false}}) {
        SCOPED_TRACE(c.key);
        int id = Common::PlaySoundEffect(c.key);
        ASSERT_GT(id, 0);
        EXPECT_EQ(Common::s_soundIds[c.key], id);
        EXPECT_TRUE(Common::IsPlaySoundEffect(c.key));
        auto voice = VQSound2D::FindEffect(id);
        ASSERT_TRUE(voice.has_value());
        EXPECT_EQ(ClipOf(id), c.clip);
        EXPECT_EQ(voice->SoundInfo.Key, c.clip);
        EXPECT_EQ(voice->SoundInfo.Name, c.clip);
        EXPECT_EQ(voice->SoundInfo.IsLoop, c.loop);
        EXPECT_EQ(voice->Source->loop, c.loop);
        EXPECT_FLOAT_EQ(voice->SoundInfo.Volume, 1.0f);
        EXPECT_FLOAT_EQ(voice->SoundInfo.Delay, 0.0f);
    }

    // The full form puts its own delay, loop and volume in place of the row's.
    int late = Common::PlaySoundEffect("SFX:right", 0.5f, true, 0.4f, false, nullptr);
    ASSERT_GT(late, 0);
    auto voice = VQSound2D::FindEffect(late);
    EXPECT_FLOAT_EQ(voice->SoundInfo.Delay, 0.5f);
    EXPECT_FLOAT_EQ(voice->SoundInfo.Volume, 0.4f);
    EXPECT_TRUE(voice->SoundInfo.IsLoop);
    // 0.3 s is short of the 0.5 s delay; the further 0.4 s brings the total to 0.7 s, past it.
    // Until then the source stays at volume 0, although SoundInfo already holds 0.4.
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(voice->Source->Time(), 0.0f) << "still waiting for its delay";
    EXPECT_FLOAT_EQ(voice->Source->volume, 0.0f);
    Seconds(0.4f);
    EXPECT_GT(voice->Source->Time(), 0.0f);
    EXPECT_FLOAT_EQ(voice->Source->volume, 0.4f);
}

TEST_F(CommonSoundTest, NothingPlaysForAnUnknownKeyAnEmptyVariantOrAMissingClip) {
    struct Case {
        const char* what;
        SoundTemplate row;
        bool lookUp;
        const char* warning;
    };
    // The first case goes through the key lookup; the other two pass their row directly and so get
    // as far as choosing and loading a clip. The last warning names both folders, as both were
    // tried.
    const Case cases[] = {
        {"unknown key", Row("SFX:nope", ""), true, "not found SoundEffect key:SFX:nope"},
        {"empty name", Row("SFX:empty", ""), false, "没有指定的音效资源-播放失败:SFX:empty"},
        {"no clip", Row("SFX:ghost", "ghost"), false,
         "未找到  Audio Clip :Audio/French/ghost 和 Audio/ghost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        int id = c.lookUp ? Common::PlaySoundEffect(c.row.key) : PlayRow(c.row);
        EXPECT_EQ(id, -1);
        EXPECT_TRUE(log.Contains(LogType::Warning, c.warning));
        // Uses count because indexing a map with a missing key would add that key.
        EXPECT_EQ(Common::s_soundIds.count(c.row.key), 0u);
        EXPECT_TRUE(VQSound2D::Voices().empty());
    }
    // Every variant of a list can be the empty one.
    engine::Random::InitState(7);
    // The name splits at the colon into "a" and an empty variant, so about half of the plays are
    // refused.
    SoundTemplate half = Row("SFX:half", "a:");
    int refused = 0;
    for (int i = 0; i < 40; ++i) refused += PlayRow(half) == -1;
    // About 20 of the 40 are expected; the bounds are wide enough not to depend on the exact
    // sequence.
    EXPECT_GT(refused, 5);
    EXPECT_LT(refused, 35);
}

TEST_F(CommonSoundTest, VariantsArePickedAtRandomEachAboutHalfTheTime) {
    // A fixed seed makes the picks, and so the counts below, repeatable.
    engine::Random::InitState(11);
    SoundTemplate row = Row("SFX:ab", "a:b");
    std::map<std::string, int> seen;
    for (int i = 0; i < 200; ++i) {
        int id = PlayRow(row);
        ASSERT_GT(id, 0);
        ++seen[ClipOf(id)];
        // Stops each effect before the next pick so that voices do not pile up over 200 rounds.
        Common::StopSoundEffect(id);
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_GT(seen["a"], 70);
    EXPECT_GT(seen["b"], 70);
}

TEST_F(CommonSoundTest, ExclusionRefusesWhileAListedKeyPlaysAndTheStopListStopsFirst) {
    int run = Common::PlaySoundEffect("SFX:run");
    ASSERT_GT(run, 0);

    // SFX:right is not playing but SFX:run is: one playing key from the comma-separated list is
    // enough to refuse.
    SoundTemplate guarded = Row("SFX:guarded", "a", "SFX:right,SFX:run");
    {
        LogCapture log;
        EXPECT_EQ(PlayRow(guarded), -1);
        EXPECT_TRUE(log.Contains(LogType::Log, "播放声音失败[被互斥掉了!]: SFX:guarded"));
    }
    // This list only refuses the new sound; unlike the stop list, it leaves the playing one alone.
    EXPECT_TRUE(VQSound2D::IsPlaying(run));

    // The table's group numbers are no sound's key, so they refuse nothing.
    EXPECT_EQ(SoundTemplate::Tem("SFX:1094a")->MutexSoundID, "31");
    EXPECT_GT(Common::PlaySoundEffect("SFX:1094a"), 0);

    // SFX:unplayed has no id, and it must not keep the keys after it from being stopped.
    SoundTemplate stopper = Row("SFX:stopper", "b", "", "SFX:unplayed,SFX:run");
    int id = PlayRow(stopper);
    EXPECT_GT(id, 0);
    EXPECT_FALSE(VQSound2D::IsPlaying(run));
    EXPECT_FALSE(Common::IsPlaySoundEffect("SFX:run"));
    EXPECT_GT(PlayRow(guarded), 0) << "nothing it excludes plays any more";
}

TEST_F(CommonSoundTest, TheLanguageFolderComesFirstThenTheCommonFolder) {
    int wrong = Common::PlaySoundEffect("SFX:wrong");
    int right = Common::PlaySoundEffect("SFX:right");
    ASSERT_GT(wrong, 0);
    ASSERT_GT(right, 0);
    EXPECT_FLOAT_EQ(VQSound2D::FindEffect(wrong)->Source->clip->Length(), 2.0f) << "the French clip";
    EXPECT_FLOAT_EQ(VQSound2D::FindEffect(right)->Source->clip->Length(), 1.0f) << "the common clip";
    EXPECT_EQ(Common::s_localization_audio_path, "Audio/French/") << "the language name as it is spelt";
}

TEST_F(CommonSoundTest, AKeyAnswersForTheEffectLastStartedUnderIt) {
    int first = Common::PlaySoundEffect("SFX:run");
    int second = Common::PlaySoundEffect("SFX:run");
    ASSERT_GT(second, first);
    EXPECT_EQ(Common::s_soundIds["SFX:run"], second);

    // Pausing by key reaches the second effect alone, since the second start overwrote the id
    // stored for the key.
    Common::PauseEffect("SFX:run");
    EXPECT_FALSE(VQSound2D::IsPlaying(second));
    EXPECT_TRUE(VQSound2D::IsPlaying(first));
    Common::ResumeEffect("SFX:run");
    EXPECT_TRUE(Common::IsPlaySoundEffect("SFX:run"));

    Common::StopSoundEffect("SFX:run");
    EXPECT_FALSE(Common::IsPlaySoundEffect("SFX:run"));
    EXPECT_FALSE(Common::IsPlaySoundEffect(second));
    EXPECT_TRUE(Common::IsPlaySoundEffect(first)) << "the older effect is no longer the key's";
    // The older effect can no longer be reached by key, but its id still works, so a caller that
    // needs it has to keep that id.
    Common::StopSoundEffect(first);
    EXPECT_FALSE(Common::IsPlaySoundEffect(first));

    Common::StopSoundEffect("SFX:never");  // no id: nothing happens
    EXPECT_FALSE(Common::IsPlaySoundEffect("SFX:never"));
}

TEST_F(CommonSoundTest, OneShotsMixOverTheMusicWithoutAnId) {
    Common::PlaySoundEffectOneShot("SFX:right");
    ASSERT_EQ(Bg()->OneShots().size(), 1u);
    EXPECT_EQ(Bg()->OneShots()[0].clip->name, "right");
    EXPECT_FLOAT_EQ(Bg()->OneShots()[0].volumeScale, 1.0f);
    EXPECT_EQ(Common::s_soundIds.count("SFX:right"), 0u);
    // The fifth argument asks for a one-shot. The result is -1 even though the sound plays, as the
    // second one-shot shows, so here -1 does not mean failure.
    EXPECT_EQ(Common::PlaySoundEffect("SFX:right", 0, false, 0.5f, true, nullptr), -1);
    EXPECT_EQ(Bg()->OneShots().size(), 2u);
}

TEST_F(CommonSoundTest, WithEffectsOffNothingStartsButStoredIdsStillAnswer) {
    int run = Common::PlaySoundEffect("SFX:run");
    ASSERT_GT(run, 0);
    Voice::SetVoice(false);

    EXPECT_EQ(Common::PlaySoundEffect("SFX:right"), -1);
    // The row lists SFX:run to be stopped, so run surviving shows that the effects switch is
    // tested before the stop list is carried out.
    EXPECT_EQ(PlayRow(Row("SFX:stopper", "b", "", "SFX:run")), -1);
    Common::PlaySoundEffectOneShot("SFX:right");
    EXPECT_TRUE(Bg()->OneShots().empty());
    EXPECT_EQ(VQSound2D::Voices().size(), 1u);
    EXPECT_TRUE(VQSound2D::IsPlaying(run)) << "a refused sound runs no stop list";

    // Pause, resume and stop go on working with the switch off, so an effect that was already
    // running can still be controlled.
    Common::PauseEffect("SFX:run");
    EXPECT_FALSE(Common::IsPlaySoundEffect("SFX:run"));
    Common::ResumeEffect("SFX:run");
    EXPECT_TRUE(Common::IsPlaySoundEffect("SFX:run"));
    Common::StopSoundEffect("SFX:run");
    EXPECT_FALSE(Common::IsPlaySoundEffect("SFX:run"));

    Voice::SetVoice(true);
    EXPECT_GT(Common::PlaySoundEffect("SFX:right"), 0);

    // The manager's own mute refuses too, and no id is kept.
    VQSound2D::SetMuteSoundEffect(true);
    EXPECT_EQ(Common::PlaySoundEffect("SFX:wrong"), -1);
    EXPECT_EQ(Common::s_soundIds.count("SFX:wrong"), 0u);
}

TEST_F(CommonSoundTest, BackgroundPlaysTheRowsClipAtFullVolumeWhileMusicIsOn) {
    Common::PlayBackground("BGM:bg");
    Frames(1);
    ASSERT_TRUE(Bg()->IsPlaying());
    EXPECT_EQ(Bg()->clip->name, "bg");
    EXPECT_FLOAT_EQ(Bg()->volume, 1.0f);

    VQSound2D::StopBackgroundMusic();
    // Lets the stop take effect first, so that silence after the next call means the music did not
    // start.
    Frames(2);
    ASSERT_FALSE(Bg()->IsPlaying());
    Voice::SetMusic(false, false);
    Common::PlayBackground("BGM:bg");
    Frames(1);
    EXPECT_FALSE(Bg()->IsPlaying());

    // Music is switched on again so that the missing row is the one reason left for silence. An
    // unknown music key logs an error, whereas an unknown effect key logs a warning.
    Voice::SetMusic(true, false);
    LogCapture log;
    Common::PlayBackground("BGM:none");
    EXPECT_TRUE(log.Contains(LogType::Error, "BGM:none"));
    EXPECT_FALSE(Bg()->IsPlaying());
}

}  // namespace
