/*
 * Runs the rating panel from its template through visits to the store, with the clock, the native
 * answers and the network under control, and checks payment, messages and the panel's lifetime. A
 * visit is a tap on the review button followed by AwayFor, which pauses the app, moves the clock
 * and resumes; the outcome is decided on return from the stored leave time. Stored preferences,
 * the gold balance and static flags outlive a panel, so tests that go through several visits must
 * clear them in between. The last two tests use the same fixture for the cross-promotion holder
 * and the placement of its feed list.
 */
#include "services/FiveStarRate.h"

#include <gtest/gtest.h>

#include <chrono>

#include "MiniFramework/EventHandle.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/net/Network.h"
#include "engine/resources/Instantiate.h"
#include "native/NativeAction.h"
#include "screens/GoldView.h"
#include "screens/ScreensComponents.h"
#include "services/CrossPromoView.h"
#include "services/CrossPromoViewToutiao.h"
#include "services/GdprFixture.h"

namespace {

using engine::PlayerPrefs;

constexpr int64_t kStart = 1'800'000'000;  // a whole second, so the stored leave time is exact
// Allows the panel and sets a two-second close countdown; tests that need a refusal replace this
// answer.
constexpr const char* kShowConfig = R"({"ifButtShow":true,"buttCloseCountdown":2})";

class FiveStarRateTest : public servicestest::GdprTestBase {
protected:
    void SetUp() override {
        GdprTestBase::SetUp();
        FiveStarRate::ResetStatics();
        CrossPromoView::ResetStatics();
        engine::Clock::SetFixedUnixSeconds(kStart);
        // With no offset, local time equals Unix time, so the leave time stored as local text can
        // be compared with kStart.
        engine::Clock::SetLocalOffsetSeconds(0);
        Native().SetAnswer(ARDEO::STORE_REVIEW_CONFIG, kShowConfig);
        // The reward is 300, so throughout these tests 400 means paid once and 100 means not paid.
        UserData::Single().SetGold(100);
    }
    void TearDown() override {
        // One test makes the network unreachable, which must not carry over into the next.
        engine::Network::Reset();
        GdprTestBase::TearDown();
        FiveStarRate::ResetStatics();
        CrossPromoView::ResetStatics();
    }
    static engine::ScriptedNativeLibrary& Native() {
        return static_cast<engine::ScriptedNativeLibrary&>(engine::NativePlatform::Library());
    }
    // A panel from its template, run until its review button is live (0.5 s wait, 0.3 s grow).
    static engine::Ref<FiveStarRate> ShownPanel() {
        engine::GameObject* go = engine::InstantiatePath("UI/Prefab/FiveStarRate");
        if (!go) return {};
        // Held as a Ref because the panel may remove itself during the second that follows. The
        // Ref then tests as false, which is how callers see that the panel refused to show or has
        // gone.
        engine::Ref<FiveStarRate> panel(go->GetComponent<FiveStarRate>());
        Seconds(1.0f);
        return panel;
    }
    // Taps a button if a handler is bound to it; false when nothing is bound.
    static bool Tap(engine::Transform* button) {
        auto* click = button ? button->gameObject()->GetComponent<EventHandle::Click>() : nullptr;
        // A click component without a callback counts as unbound, which lets a test show that a
        // button is visible or present but not yet live.
        if (!click || !click->callBack) return false;
        click->callBack(button->gameObject());
        return true;
    }
    // The app goes to the background for the given time and comes back.
    static void AwayFor(double seconds) {
        engine::Application::SetPause(true);
        // No frame runs between pause and resume, so only the clock moves. Converting to the
        // clock's own fine unit keeps fractions: 1.6 s would become 1 s if it were cut to whole
        // seconds.
        engine::Clock::Advance(std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double>(seconds)));
        engine::Application::SetPause(false);
    }
};

TEST_F(FiveStarRateTest, AStoreVisitPaysAtFiveSecondsFailsInBetweenAndStaysPendingUpToOneAndAHalf) {
    struct Case {
        double away;
        bool paid;
        bool failed;  // the failure message shown, visit over
    };
    // The pairs 1.5 and 1.6, and 4.9 and 5.0, sit on either side of the two limits: 1.5 itself
    // still leaves the visit pending, and 5.0 itself already pays.
    const Case cases[] = {{1.0, false, false}, {1.5, false, false}, {1.6, false, true},
                          {4.9, false, true},  {5.0, true, false},  {60.0, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        // A paid case leaves a stored mark that would keep the next panel from showing, so the
        // mark, the leave time and the balance are all put back.
        PlayerPrefs::DeleteKey(FiveStarRate::RATE_KEY);
        PlayerPrefs::DeleteKey(FiveStarRate::RATE_TIME_KEY);
        UserData::Single().SetGold(100);
        Native().ClearCalls();
        engine::Ref<FiveStarRate> panel = ShownPanel();
        ASSERT_TRUE(panel);
        // The leave time is stored to the second, so each visit starts on a whole one.
        engine::Clock::SetFixedUnixSeconds(kStart);
        ASSERT_TRUE(Tap(panel->open.Get()));
        EXPECT_EQ(Native().LastParam(ARDEO::OPEN_URL),
                  "market://details?id=" + engine::Application::Identifier());

        AwayFor(c.away);
        // Lets the destruction of a paid panel take effect before the Ref is tested.
        Frames(1);
        EXPECT_EQ(UserData::Single().Gold(), c.paid ? 400 : 100);
        EXPECT_EQ(PlayerPrefs::GetInt(FiveStarRate::RATE_KEY), c.paid ? 1 : 0);
        EXPECT_EQ(Native().CountOf(ARDEO::MESSAGE_BOX), c.failed ? 1 : 0);
        if (c.failed) {
            EXPECT_EQ(Native().LastParam(ARDEO::MESSAGE_BOX), FiveStarRate::ReviewFailedText);
        }
        EXPECT_EQ(static_cast<bool>(panel), !c.paid);  // paid: the panel is gone
        if (panel) {
            // The flag stays set while the visit is pending and is cleared by a failure, after
            // which a new tap is needed.
            EXPECT_EQ(panel->isopen, !c.failed);
            // An unpaid panel is still alive and would react to the next case's pause and resume
            // along with the new panel.
            engine::Object::Destroy(panel->gameObject());
            Frames(1);
        }
    }
}

TEST_F(FiveStarRateTest, AShortInterruptionKeepsTheFirstLeaveTimeSoTheVisitStillCounts) {
    engine::Ref<FiveStarRate> panel = ShownPanel();
    ASSERT_TRUE(Tap(panel->open.Get()));
    // One second is within the pending range, so the visit stays open and its leave time is kept.
    AwayFor(1.0);
    const std::string firstLeave = PlayerPrefs::GetString(FiveStarRate::RATE_TIME_KEY);
    AwayFor(4.0);  // left again 1 s after the first leave: the first time stands
    // Measured from the first leave, 1.0 and 4.0 make 5.0 s, which just pays. Had the second leave
    // replaced the stored time, only 4.0 s would count and the visit would fail.
    EXPECT_EQ(UserData::Single().Gold(), 400);
    EXPECT_EQ(FiveStarRate::ParseLocalTime(firstLeave), kStart);
    Frames(1);
    EXPECT_FALSE(panel);
}

TEST_F(FiveStarRateTest, TheRewardIsPaidOnceAndThePanelThenRemovesItself) {
    engine::Ref<FiveStarRate> panel = ShownPanel();
    ASSERT_TRUE(Tap(panel->open.Get()));
    AwayFor(10.0);
    ASSERT_EQ(UserData::Single().Gold(), 400);
    AwayFor(10.0);  // a later visit pays nothing
    EXPECT_EQ(UserData::Single().Gold(), 400);

    // Drops the first panel's configuration request, so that the zero below belongs to the second
    // panel.
    Native().ClearCalls();
    engine::Ref<FiveStarRate> again = ShownPanel();
    EXPECT_FALSE(again);
    EXPECT_EQ(Native().CountOf(ARDEO::STORE_REVIEW_CONFIG), 0);  // decided without asking
}

TEST_F(FiveStarRateTest, TheRewardFliesFromThePanelToTheCoinCounterWhichCountsUp) {
    // The coin counter is built from screen components, which must be known before GoldView is
    // shown.
    RegisterScreensComponents();
    GoldView::Show();
    GoldView* counter = GoldView::ins.Get();
    ASSERT_NE(counter, nullptr);
    ASSERT_EQ(counter->tex->text(), "100");
    auto flyingCoins = [counter] {
        int n = 0;
        for (int i = 0; i < counter->transform()->ChildCount(); ++i) {
            engine::GameObject* child = counter->transform()->GetChild(i)->gameObject();
            // Inactive children are skipped, so an item that is present but not in use is not
            // counted as a coin in the air.
            if (child->ActiveSelf() && child->name.rfind("GoldItem", 0) == 0) ++n;
        }
        return n;
    };

    engine::Ref<FiveStarRate> panel = ShownPanel();
    ASSERT_TRUE(Tap(panel->open.Get()));
    AwayFor(10.0);
    // Stored at once; the counter starts from the old balance while the coins are in the air.
    EXPECT_EQ(UserData::Single().Gold(), 400);
    // Reads the preference directly, to show that the new balance was written to storage and is
    // not only held in memory.
    EXPECT_EQ(PlayerPrefs::GetInt(UserData::KeyName(UserData::KEY::Gold)), 400);
    EXPECT_EQ(counter->tex->text(), "100");
    // Only the first coin is out at this point; the others follow over the next frames, which is
    // why three are expected below.
    EXPECT_EQ(flyingCoins(), 1);
    // Each coin starts at the panel's coin picture and at its size.
    engine::Transform* coinPicture = panel->transform()->Find("Reward/Coin");
    ASSERT_NE(coinPicture, nullptr);
    for (int i = 0; i < counter->transform()->ChildCount(); ++i) {
        engine::Transform* coin = counter->transform()->GetChild(i);
        if (!coin->gameObject()->ActiveSelf() || coin->gameObject()->name.rfind("GoldItem", 0) != 0) continue;
        EXPECT_NEAR(coin->Position().x, coinPicture->Position().x, 1.0f);
        EXPECT_NEAR(coin->Position().y, coinPicture->Position().y, 1.0f);
        // The scale is 90 / 80 = 1.125, the factor that brings a coin to the size of the picture
        // it starts from.
        EXPECT_NEAR(coin->LocalScale().x, 90.0f / 80.0f, 0.01f);
    }
    Frames(6);
    EXPECT_FALSE(panel);  // the panel goes, the coins it sent keep flying
    // The coins are children of the counter and not of the panel, so destroying the panel does not
    // take them along.
    EXPECT_EQ(flyingCoins(), 3);
    Seconds(0.75f);
    const int midway = std::stoi(counter->tex->text());
    // Strict limits on both sides show a count in progress: a jump straight to 400 or a counter
    // that has not moved would fail.
    EXPECT_GT(midway, 100);
    EXPECT_LT(midway, 400);
    Seconds(1.5f);
    EXPECT_EQ(counter->tex->text(), "400");
    EXPECT_EQ(flyingCoins(), 0);
}

TEST_F(FiveStarRateTest, TheConfigurationDecidesAtShowAndAgainAtTheReturn) {
    struct Case {
        const char* answer;
        const char* log;  // expected error line, or ""
    };
    // One answer refuses openly and the other two cannot be read. All three keep the panel away,
    // but only the unreadable ones must also log an error.
    const Case refusals[] = {{R"({"ifButtShow":false,"buttCloseCountdown":0})", ""},
                             {"not json", "Exception!!!!!!!!!!!!"},
                             {"", "Exception!!!!!!!!!!!!"}};
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.answer);
        Native().SetAnswer(ARDEO::STORE_REVIEW_CONFIG, c.answer);
        engine::LogCapture logs;
        engine::Ref<FiveStarRate> panel = ShownPanel();
        EXPECT_FALSE(panel);
        if (*c.log) {
            EXPECT_TRUE(logs.Contains(engine::LogType::Error, c.log));
        }
    }

    // Allowed when the player left, withdrawn when the player is back: no reward.
    Native().SetAnswer(ARDEO::STORE_REVIEW_CONFIG, kShowConfig);
    engine::Ref<FiveStarRate> panel = ShownPanel();
    ASSERT_TRUE(Tap(panel->open.Get()));
    Native().SetAnswer(ARDEO::STORE_REVIEW_CONFIG, R"({"ifButtShow":false})");
    // Ten seconds is well past the five-second limit, so only the withdrawn permission can explain
    // the unchanged 100.
    AwayFor(10.0);
    EXPECT_EQ(UserData::Single().Gold(), 100);
    EXPECT_TRUE(panel);
}

TEST_F(FiveStarRateTest, WithoutANetworkTheReviewButtonOnlyShowsTheMessage) {
    engine::Ref<FiveStarRate> panel = ShownPanel();
    engine::Network::SetReachability(engine::NetworkReachability::NotReachable);
    // The tap itself succeeds, since the handler is bound; it is the handler that shows the
    // message in place of opening the store.
    ASSERT_TRUE(Tap(panel->open.Get()));
    EXPECT_EQ(Native().LastParam(ARDEO::MESSAGE_BOX), FiveStarRate::NoNetworkText);
    EXPECT_EQ(Native().CountOf(ARDEO::OPEN_URL), 0);
    // No visit was started, so even an absence long enough to pay changes nothing.
    AwayFor(10.0);
    EXPECT_EQ(UserData::Single().Gold(), 100);
}

TEST_F(FiveStarRateTest, TheCloseButtonComesAfterTheCountdownAndHidesThePanelForTheRun) {
    engine::Ref<FiveStarRate> panel = ShownPanel();
    engine::Transform* close = panel->close.Get();
    // Until the countdown ends the button is both scaled to nothing and without a handler, so it
    // can be neither seen nor used.
    EXPECT_EQ(close->LocalScale().x, 0.0f);
    EXPECT_FALSE(Tap(close));  // the configured 2 s have not passed
    // The countdown of 2 s and the growth of 0.5 s make 2.5 s, which leaves 0.1 s to spare.
    Seconds(2.6f);             // countdown, then the button grows in 0.5 s
    EXPECT_FLOAT_EQ(close->LocalScale().x, 1.0f);
    ASSERT_TRUE(Tap(close));
    Seconds(0.4f);
    EXPECT_FALSE(panel);
    // The flag is static, so it outlives the destroyed panel and stops later ones until the
    // fixture resets it.
    EXPECT_TRUE(FiveStarRate::HasClose);

    Native().ClearCalls();
    EXPECT_FALSE(ShownPanel());
    // No request was made, so the flag is checked before the configuration is asked for.
    EXPECT_EQ(Native().CountOf(ARDEO::STORE_REVIEW_CONFIG), 0);
}

// Records what the holder forwards.
struct RecordingPromo : CrossPromoInterface {
    // The list belongs to the test, because the recording object itself is handed over to the
    // holder.
    std::vector<std::string>* calls;
    explicit RecordingPromo(std::vector<std::string>* c) : calls(c) {}
    bool IsReady() override { return true; }
    void Show(float, float, float, float, float) override { calls->push_back("Show"); }
    void Hide() override { calls->push_back("Hide"); }
    void ShowFeedList(float, float, float, float, const std::string&) override {
        calls->push_back("ShowFeedList");
    }
    void HideFeedList() override { calls->push_back("HideFeedList"); }
};

TEST_F(FiveStarRateTest, TheCrossPromotionHolderIsOnePersistentObjectThatIsNotReadyWithoutAView) {
    MiniFramework::API::HideNewCrossHop();  // no holder yet: nothing happens
    CrossPromoView::Init();
    CrossPromoView* holder = CrossPromoView::_instance.Get();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->gameObject()->name, CrossPromoView::ObjectName);
    // A second Init must keep the existing holder and not replace it.
    CrossPromoView::Init();
    EXPECT_EQ(CrossPromoView::_instance.Get(), holder);

    EXPECT_FALSE(holder->IsReady());
    holder->Show(0.5f, 0.5f, 100, 100, 0, true, "");
    holder->Hide(true);
    MiniFramework::API::HideNewCrossHop();
    // With no view attached, showing and hiding end in the holder and nothing reaches the native
    // side.
    EXPECT_TRUE(Native().Calls().empty());

    std::vector<std::string> calls;
    holder->_crossPromoImpl = std::make_unique<RecordingPromo>(&calls);
    EXPECT_TRUE(holder->IsReady());
    holder->Show(0, 0, 1, 1, 0, false, "");
    // The flag chooses the kind of promotion: false goes to Show, true to ShowFeedList. Hide(true)
    // matches the feed list in the same way, while the API call ends in plain Hide.
    holder->Show(0, 0, 1, 1, 0, true, "");
    holder->Hide(true);
    MiniFramework::API::HideNewCrossHop();
    EXPECT_EQ(calls, (std::vector<std::string>{"Show", "ShowFeedList", "HideFeedList", "Hide"}));

    // A scene change destroys ordinary objects, so finding the same holder afterwards shows that
    // it persists.
    engine::SceneManager::LoadScene("GameScene");
    Frames(2);
    EXPECT_EQ(CrossPromoView::_instance.Get(), holder);
}

TEST_F(FiveStarRateTest, TheFeedListIsPlacedInPixelsFromTheLowerLeft) {
    engine::Screen::SetResolution(1080, 1920);
    CrossPromoViewToutiao feed;
    feed.ShowFeedList(0.5f, 0.25f, 600, 300, "");
    // The fractions give the centre, with height measured from the bottom, and the result is the
    // corner: x is 0.5 * 1080 - 600 / 2 = 240, and y is (1 - 0.25) * 1920 - 300 / 2 = 1290.
    EXPECT_EQ(Native().LastParam(CrossPromoView::ACTION_SHOW_FEEDLIST), "240,1290,600,300");
    feed.ShowFeedList(0.1f, 0.9f, 300, 100, "#FFFFFF");
    // Positions are not clamped to the screen: 0.1 * 1080 - 300 / 2 = -42 is passed on as it is,
    // and y is 192 - 50 = 142. The colour is added as a fifth field only when one is given.
    EXPECT_EQ(Native().LastParam(CrossPromoView::ACTION_SHOW_FEEDLIST), "-42,142,300,100,#FFFFFF");
    feed.HideFeedList();
    EXPECT_EQ(Native().CountOf(CrossPromoView::ACTION_HIDE_FEEDLIST), 1);
    EXPECT_EQ(Native().LastParam(CrossPromoView::ACTION_HIDE_FEEDLIST), "");
}

}  // namespace
