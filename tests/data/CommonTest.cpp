// Texts by language with the English fallback, the channel switches, and the native shortcuts as the
// native side sees them.
#include "data/Common.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/UserData.h"
#include "data/tables/StringsTemplate.h"
#include "engine/platform/NativePlatform.h"
#include "engine/platform/ScriptedNativeLibrary.h"
#include "engine/prefs/PlayerPrefs.h"
#include "native/ZRNative.h"
#include "support/EngineFixture.h"

namespace {

// Pairs a language name with the member of the strings row that should answer for it, so one loop
// can check both the column choice and the text read through it.
struct ColumnCase {
    const char* nationa;
    Common::TextColumn column;
};

// With the engine up, the build's language comes from the shipped settings asset (English).
class CommonTextTest : public enginetest::EngineTest {};

// "10000" has a different text in every column, so a language sent to the wrong column shows.
TEST_F(CommonTextTest, EachLanguageReadsItsOwnColumnAndOthersReadEnglish) {
    const ColumnCase cases[] = {
        {"chinese", &StringsTemplate::text_zh},
        {"chinesetraditional", &StringsTemplate::text_cht},
        {"japanese", &StringsTemplate::text_jp},
        {"korean", &StringsTemplate::text_kr},
        {"french", &StringsTemplate::text_fr},
        {"german", &StringsTemplate::text_de},
        {"russian", &StringsTemplate::text_ru},
        {"vietnamese", &StringsTemplate::text_vi},
        {"italian", &StringsTemplate::text_it},
        {"portuguese", &StringsTemplate::text_br},
        {"english", &StringsTemplate::text_en},
        {"spanish", &StringsTemplate::text_en},
        {"chinesesimplified", &StringsTemplate::text_en},
        {"", &StringsTemplate::text_en},
    };
    // The row is read through each case's member pointer, so the expected texts come from the
    // table itself. The loop dereferences the row, hence the assertion that ends the test when it
    // is missing.
    const StringsTemplate* row = StringsTemplate::Tem("10000");
    ASSERT_NE(row, nullptr);
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.nationa);
        // The column choice is checked apart from the text: a right text from GetString alone
        // would not tell a wrong column from a fallback.
        EXPECT_EQ(Common::LanguageColumn(c.nationa), c.column);
        EXPECT_EQ(Common::GetString("10000", c.nationa), row->*c.column);
    }
    // The build's language is English.
    EXPECT_EQ(Common::GetString("10000"), "Click too often, please try again later!");
}

// Row 10029 lacks some translations. The assertions fix the premise: without an empty text_cht
// there would be no fallback to see, and with an empty text_en there would be nothing to fall back
// to.
TEST_F(CommonTextTest, EmptyTranslationFallsBackToEnglish) {
    const StringsTemplate* row = StringsTemplate::Tem("10029");
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->text_cht.empty());
    ASSERT_FALSE(row->text_en.empty());
    for (const char* nationa : {"chinesetraditional", "japanese", "russian", "portuguese", "english"})
        EXPECT_EQ(Common::GetString("10029", nationa), row->text_en) << nationa;
    // This passes only while the Chinese text is filled, since an empty one would return the
    // English text. It shows that the fallback works per column and not for the whole row.
    EXPECT_EQ(Common::GetString("10029", "chinese"), row->text_zh);
}

// An unknown key gives an empty string and not the key itself, and the empty key is treated like
// any other key without a row.
TEST_F(CommonTextTest, KeyWithoutRowGivesEmptyTextInEveryLanguage) {
    for (const char* key : {"10033", "10034", "nosuchkey", ""})
        for (const char* nationa : {"english", "chinese", "french"})
            EXPECT_EQ(Common::GetString(key, nationa), "") << key << " " << nationa;
    // The one-argument form takes the build's language by itself, so it is checked apart from the
    // loop.
    EXPECT_EQ(Common::GetString("10033"), "");
}

// The names are passed in as arguments, so these checks need neither the engine nor a native side.
TEST(CommonChannelTest, ChannelNamesChooseTheEditions) {
    for (const char* name : {"APP_STORE", "GOOGLE_PLAY"}) {
        EXPECT_TRUE(Common::IsVarrowChannel(name)) << name;
        EXPECT_FALSE(Common::IsFeyrinChannel(name)) << name;
    }
    for (const char* name : {"QX_TOUTIAO", "QX_TOUTIAO_EXT", "QX_TOUTIAO_EXT_KUAISHOU"}) {
        EXPECT_TRUE(Common::IsFeyrinChannel(name)) << name;
        EXPECT_FALSE(Common::IsVarrowChannel(name)) << name;
    }
    // Names match exactly: another letter case or one extra character fails. A channel may belong
    // to neither edition, so one check is not the negation of the other.
    for (const char* name : {"", "google_play", "QX_TOUTIAO_EXT2", "HUAWEI"}) {
        EXPECT_FALSE(Common::IsVarrowChannel(name)) << name;
        EXPECT_FALSE(Common::IsFeyrinChannel(name)) << name;
    }
}

// A scripted native side behind a fresh, started bridge.
class CommonNativeTest : public enginetest::EngineTest {
protected:
    // The raw pointer is taken before the move, because the unique_ptr is null afterwards. The
    // library is set before the bridge is started, so the bridge meets the scripted side from its
    // first call. The last banner position is static and would otherwise carry over from an
    // earlier test.
    void SetUp() override {
        EngineTest::SetUp();
        auto library = std::make_unique<engine::ScriptedNativeLibrary>();
        native_ = library.get();
        engine::NativePlatform::Set(std::move(library));
        ARDEO::ZRNative::ResetInstance();
        ARDEO::ZRNative::Instance().Start();
        Common::s_lastAdPos = Common::AdsPosition::Bottom;
    }
    // Takes down in reverse: user data and bridge go before the native library, and the engine
    // goes last. Releasing UserData keeps a vibration setting changed here out of later tests.
    void TearDown() override {
        UserData::Release();
        ARDEO::ZRNative::ResetInstance();
        engine::NativePlatform::Reset();
        EngineTest::TearDown();
    }
    // Borrowed: the unique_ptr moved into NativePlatform in SetUp holds the object, so this must
    // not be deleted here or used after TearDown.
    engine::ScriptedNativeLibrary* native_ = nullptr;
};

TEST_F(CommonNativeTest, BannerIsCentredAtTopOrBottomAndRemembered) {
    Common::ShowBanner(Common::AdsPosition::Top);
    // Only the third field follows the position: -1 for Top and -2 for Bottom. The whole parameter
    // is compared, so a shifted or dropped field fails too.
    EXPECT_EQ(native_->LastParam(12), "5,-2,-1,0,0,,0,0");
    EXPECT_EQ(Common::GetAdsLastPos(), Common::AdsPosition::Top);
    Common::ShowBanner(Common::AdsPosition::Bottom);
    EXPECT_EQ(native_->LastParam(12), "5,-2,-2,0,0,,0,0");
    EXPECT_EQ(Common::GetAdsLastPos(), Common::AdsPosition::Bottom);
}

TEST_F(CommonNativeTest, RatingPromptIsAskedOncePerInstall) {
    EXPECT_TRUE(Common::ShowFirstTimeRate());
    EXPECT_FALSE(Common::ShowFirstTimeRate());
    // A new run finds the flag in the store.
    ARDEO::ZRNative::ResetInstance();
    // Resetting the bridge leaves the preferences alone, so this refusal has to come from the
    // stored first_rate_show flag.
    EXPECT_FALSE(Common::ShowFirstTimeRate());
    // One request over three calls: the refused calls send nothing to the native side.
    ASSERT_EQ(native_->CountOf(22), 1);
    // rfind with start 0 gives 0 only when the text begins with the prefix. The prefix starts with
    // a comma, so the first field is empty, and it stops at the scheme, so the rest of the link is
    // left open.
    EXPECT_EQ(native_->LastParam(22).rfind(
                  ",If you like this game please rate it to keep free updates coming. Thanks!,https://", 0),
              0u);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("first_rate_show"), 1);

    // The notification prompt keeps its own once-only state: it still answers true after the
    // rating prompt has been used up.
    EXPECT_TRUE(Common::ShowNotification());
    EXPECT_FALSE(Common::ShowNotification());
    EXPECT_EQ(native_->CountOf(123), 1);
}

TEST_F(CommonNativeTest, InterstitialAndReadinessFollowTheNativeAnswers) {
    // No answer has been scripted yet, so the SDK reads as not ready and the interstitial request
    // is dropped before it reaches the native side.
    EXPECT_FALSE(Common::IsMaxSDKInitialized());
    Common::ShowInterstitial();
    EXPECT_EQ(native_->CountOf(31), 0);

    // Both answers are set before either call, so the test shows what happens with both present,
    // not which call depends on which answer.
    native_->SetAnswer(7050, "1");
    native_->SetAnswer(118, "1");
    EXPECT_TRUE(Common::IsMaxSDKInitialized());
    Common::ShowInterstitial();
    EXPECT_EQ(native_->CountOf(31), 1);
}

TEST_F(CommonNativeTest, ChannelIsAskedAtEveryCall) {
    native_->SetAnswer(126, "GOOGLE_PLAY");
    EXPECT_TRUE(Common::IsVarrowVersion());
    // The answer changes within one run with no bridge reset in between, so a channel remembered
    // from the first call would fail here.
    native_->SetAnswer(126, "QX_TOUTIAO");
    EXPECT_FALSE(Common::IsVarrowVersion());
    EXPECT_TRUE(Common::IsFeyrinVersion());
}

TEST_F(CommonNativeTest, HapticFeedbackOnlyWithVibrationOn) {
    // The same call is made with the setting off and on. Off, nothing reaches the native side; on,
    // the argument arrives as the text "2".
    UserData::Single().SetIsShake(false);
    Common::PlayUIImpactFeedback(2);
    EXPECT_EQ(native_->CountOf(133), 0);
    UserData::Single().SetIsShake(true);
    Common::PlayUIImpactFeedback(2);
    EXPECT_EQ(native_->LastParam(133), "2");
}

}  // namespace
