// The sign-in calendar: the cells by the due day, the award paid through the counter, the next day
// made current, the last day closing the calendar, and a bad day index.
#include "screens/SigninView.h"

#include <any>

#include "StoreScreens.h"
#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

class SigninViewTest : public storetest::StoreScreens {
protected:
    void SetUp() override {
        StoreScreens::SetUp();
        // A known balance lets each test read a payment as a difference: 1150 means that 150 was
        // paid.
        UserData::Single().SetGold(1000);
    }
    // The day travels as std::any, so a test can hand over a wrong type as easily as a number out
    // of range.
    static SigninView* Open(std::any index) {
        return UIManager::OpenWindow<SigninView>(-1, {std::move(index)});
    }
    static std::string Cell(int i, const std::string& part) {
        // Indices count from 0 but node names from 1: Cell(0, "Mask") is
        // "SigninView(Clone)/con/Day1/Mask".
        return "SigninView(Clone)/con/Day" + std::to_string(i + 1) + "/" + part;
    }
    static bool OnScreen() { return Shown("SigninView(Clone)"); }
    // Per cell: "t" taken, "c" current, "-" not yet.
    static std::string States() {
        // A cell showing both marks at once becomes "?", which no expected string contains, so
        // that mix fails the comparison instead of passing for one of the valid states.
        std::string s;
        for (int i = 0; i < SigninView::kDays; ++i)
            s += Shown(Cell(i, "Mask"))   ? (Shown(Cell(i, "Curr")) ? "?" : "t")
                 : Shown(Cell(i, "Curr")) ? "c"
                                          : "-";
        return s;
    }
};

TEST_F(SigninViewTest, TheCellsShowTheDaysBeforeTheDueOneTakenAndTheDoubleAward) {
    // Index 2 is the third day: cells 0 and 1 are taken and cell 2 is current. That day pays 150,
    // so the double button offers 300.
    ASSERT_NE(Open(2), nullptr);
    EXPECT_EQ(States(), "ttc----");
    EXPECT_EQ(TextAt("SigninView(Clone)/btns/DoubleAward/Gold"), "300");
    const char* coins[] = {"50", "100", "150", "200", "250", "300", "350"};
    for (int i = 0; i < SigninView::kDays; ++i) {
        EXPECT_EQ(TextAt(Cell(i, "gold")), coins[i]);
        EXPECT_EQ(TextAt(Cell(i, "Day")), "DAY" + std::to_string(i + 1));
    }
    EXPECT_TRUE(Shown("SigninView(Clone)/btns/Award"));
    EXPECT_FALSE(Shown("SigninView(Clone)/btns/NextAward"));
    EXPECT_FALSE(Shown("SigninView(Clone)/btns/Thanks"));
}

TEST_F(SigninViewTest, TakingADaysAwardPaysItAndMakesTheNextDayCurrent) {
    // The stored index is set to match the day passed to Open, so that taking the award can be
    // seen to move it from 2 to 3.
    engine::PlayerPrefs::SetInt("SIGN_INDEX", 2);
    GoldView::Show();
    ASSERT_NE(Open(2), nullptr);
    Click("SigninView(Clone)/btns/Award");
    EXPECT_EQ(UserData::Single().Gold(), 1150) << "stored at once";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SIGN_INDEX"), 3);
    EXPECT_EQ(States(), "tttc---");
    EXPECT_FALSE(Shown("SigninView(Clone)/btns/Award"));
    EXPECT_FALSE(Shown("SigninView(Clone)/btns/DoubleAward"));
    EXPECT_TRUE(Shown("SigninView(Clone)/btns/NextAward"));
    EXPECT_TRUE(Shown("SigninView(Clone)/btns/Thanks"));
    // Longer than the two seconds after which the last day closes the calendar, so a closing timer
    // started on an ordinary day would show up here.
    Seconds(2.5f);
    EXPECT_EQ(GoldView::ins->tex->text(), "1150") << "the counter counted up to the new balance";
    EXPECT_TRUE(OnScreen()) << "only the last day closes by itself";

    Click("SigninView(Clone)/btns/Thanks");
    EXPECT_FALSE(OnScreen());
    Frames(1);
    EXPECT_EQ(UIManager::GetWindow<SigninView>(), nullptr);
}

TEST_F(SigninViewTest, TheLastDayPaysAndClosesTheCalendarTwoSecondsLater) {
    // Index 6 is the last of the seven days. Its 350 coins bring 1000 to 1350, and the stored
    // index wraps to 0 instead of becoming 7.
    engine::PlayerPrefs::SetInt("SIGN_INDEX", 6);
    SigninView* view = Open(6);
    ASSERT_NE(view, nullptr);
    Click("SigninView(Clone)/btns/Award");
    EXPECT_EQ(UserData::Single().Gold(), 1350);
    EXPECT_EQ(States(), "ttttttt");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SIGN_INDEX"), 0) << "the week starts over";
    EXPECT_FALSE(Shown("SigninView(Clone)/btns/NextAward"));
    // 1.9 seconds and then 0.2 more bracket the two-second delay from both sides.
    Seconds(1.9f);
    EXPECT_TRUE(OnScreen());
    EXPECT_TRUE(view->IsActive);
    Seconds(0.2f);
    // The calendar leaves the screen first; the manager is asked about the window only after
    // another frame.
    EXPECT_FALSE(OnScreen());
    Frames(1);
    EXPECT_EQ(UIManager::GetWindow<SigninView>(), nullptr);
}

TEST_F(SigninViewTest, WithoutAUsableDayIndexTheCalendarIsLoggedAndNotShown) {
    struct Case {
        const char* what;
        std::any index;
    };
    // 7 is the first index past the week. The text "2" would name a good day if it were converted,
    // so it shows that only the type makes it unusable.
    const Case cases[] = {
        {"none", std::any()}, {"past the week", 7}, {"negative", -1}, {"text", std::string("2")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        // An empty value stands for opening with no argument at all, which is a different call
        // from passing an empty std::any.
        if (c.index.has_value())
            Open(c.index);
        else
            UIManager::OpenWindow<SigninView>();
        EXPECT_FALSE(OnScreen());
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "SigninView"));
        EXPECT_EQ(UserData::Single().Gold(), 1000);
        UIManager::CloseAllWindows(true);
        Frames(1);
    }
}

}  // namespace
