// The stamina popup: the late decline button, the countdown to the next point, the refill for a video,
// and what a video closed early, one that cannot start and a second tap do.
#include "screens/StaminaTipView.h"

#include "StoreScreens.h"
#include "native/NativeAction.h"

namespace {

class StaminaTipViewTest : public storetest::StoreScreens {
protected:
    void SetUp() override {
        StoreScreens::SetUp();
        // Stamina starts empty, so that a refill is visible, and the tip flag starts raised, so
        // that a test can see opening the popup lower it.
        CooldownManager::CurrentStaminaCount = 0;
        CooldownManager::NeedShowSupplementTip = true;
    }
    static StaminaTipView* Open() { return UIManager::OpenWindow<StaminaTipView>(); }
    static bool Alive() { return UIManager::GetWindow<StaminaTipView>() != nullptr; }
    static std::string Left() { return TextAt("StaminaTipView(Clone)/LeftTime"); }
    static constexpr const char* kRefill = "StaminaTipView(Clone)/SupplementStaminaButton";
    static constexpr const char* kDecline = "StaminaTipView(Clone)/Thanks";
};

TEST_F(StaminaTipViewTest, TheDeclineButtonComesThreeSecondsAfterOpening) {
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(bus, std::vector<std::string>{"HOME_CROSS 10 false"});
    EXPECT_FALSE(CooldownManager::NeedShowSupplementTip);
    EXPECT_FALSE(Shown(kDecline));
    // 2.9 seconds and then 0.2 more bracket the three-second delay.
    Seconds(2.9f);
    EXPECT_FALSE(Shown(kDecline));
    Seconds(0.2f);
    EXPECT_TRUE(Shown(kDecline));

    bus.clear();
    Click(kDecline);
    EXPECT_EQ(bus, std::vector<std::string>{"HOME_CROSS 10 true"});
    Frames(1);
    EXPECT_FALSE(Alive());
}

TEST_F(StaminaTipViewTest, TheCountdownShowsTheTimeToTheNextPointAndFullOnceFull) {
    struct Case {
        float sinceLastPoint;
        const char* shown;
    };
    ASSERT_NE(Open(), nullptr);
    // The label shows 120 seconds less the elapsed time, rounded up to a whole second: 25 leaves
    // 95, shown as 01:35, and 60.9 leaves 59.1, shown as 01:00. Rounding up keeps 00:01 on screen
    // during the last half second.
    for (const Case& c : {Case{25, "01:35"}, Case{0, "02:00"}, Case{119.5f, "00:01"}, Case{60.9f, "01:00"}}) {
        SCOPED_TRACE(c.shown);
        CooldownManager::CurrentAddTime = c.sinceLastPoint;
        // The elapsed time is written straight into the field, so the label needs a frame to pick
        // it up. ChangeStaminaCount below changes the label with no frame in between.
        Frames(1);
        EXPECT_EQ(Left(), c.shown);
    }
    // With 25 seconds elapsed a countdown still running would write 01:35 over the text, so FULL
    // surviving three frames shows that it has stopped.
    CooldownManager::CurrentAddTime = 25;
    CooldownManager::ChangeStaminaCount(Define::Stamina_Max);
    EXPECT_EQ(Left(), "FULL");
    Frames(3);
    EXPECT_EQ(Left(), "FULL") << "a full stock stops the countdown";
}

TEST_F(StaminaTipViewTest, AWatchedVideoFillsStaminaAndClosesThePopup) {
    // Starting from 1 instead of 0 tells filling up to the maximum apart from adding a whole stock
    // on top.
    CooldownManager::CurrentStaminaCount = 1;
    adverttest::ScriptVideo(Native(), screenstest::kWatched);
    ASSERT_NE(Open(), nullptr);
    Click(kRefill);
    // The video's replies arrive in later frames, not inside the click, so the outcome can only be
    // checked after stepping.
    Frames(5);
    EXPECT_EQ(CooldownManager::CurrentStaminaCount, Define::Stamina_Max);
    EXPECT_FALSE(Alive());
    EXPECT_TRUE(adverttest::Toasts().empty());
}

TEST_F(StaminaTipViewTest, AVideoWithoutItsRewardOrWithoutAVideoLeavesStaminaAndTheButtonWorksAgain) {
    struct Case {
        const char* what;
        std::vector<int> replies;
        bool ready;
        const char* toast;
    };
    // The first case starts a video that brings no reward, the second never gets one started. They
    // take different paths to the same end: stamina unchanged, popup open, button usable.
    const Case cases[] = {
        {"closed early", screenstest::kClosedEarly, true, "The video is not finished playing."},
        {"no video ready", {}, false, "Ads are not ready yet. Please try again in a few seconds."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StaminaTipView* view = Open();
        ASSERT_NE(view, nullptr);
        adverttest::ScriptVideo(Native(), c.replies, c.ready);
        Click(kRefill);
        Frames(5);
        EXPECT_EQ(CooldownManager::CurrentStaminaCount, 0);
        EXPECT_TRUE(Alive());
        // The popup must lower this flag on both failure paths; if it stayed raised, the player
        // could not ask for another video.
        EXPECT_FALSE(view->IsClick) << "the next tap asks again";
        EXPECT_EQ(adverttest::Toasts(), std::vector<std::string>{c.toast});
        UIManager::CloseAllWindows(true);
        Frames(1);
    }
}

TEST_F(StaminaTipViewTest, ASecondTapWhileTheVideoIsPendingOnlyShowsTheToast) {
    adverttest::ScriptVideo(Native(), screenstest::kWatched);
    ASSERT_NE(Open(), nullptr);
    Click(kRefill);
    // No frame passes between the two clicks, so the first request is still waiting. The second
    // must not reach the native side, yet the first still has to pay out afterwards.
    Click(kRefill);
    EXPECT_EQ(adverttest::Toasts(), std::vector<std::string>{"Click too often, please try again later!"});
    EXPECT_EQ(Native().CountOf(ARDEO::SHOW_REWARDED_VIDEO), 1);
    Frames(5);
    EXPECT_EQ(CooldownManager::CurrentStaminaCount, Define::Stamina_Max);
}

}  // namespace
