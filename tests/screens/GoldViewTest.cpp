/*
 * Checks the coin counter from its first showing until a scene change frees it. Tests start from a
 * stored balance of 1000 and drive the counter through bus messages and GoldView::AddGold, then
 * compare the stored balance, the coins in flight and the number on screen, which do not change at
 * the same moment. The helpers read the counter through GoldView::ins, so Counter() has to run
 * before Shown() or FlyingCoins().
 */
#include "screens/GoldView.h"

#include <gtest/gtest.h>

#include <string>

#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/UIManager.h"
#include "ScreenFixture.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"

namespace {

using MiniFramework::MsgHandle;

class GoldViewTest : public screenstest::ScreenFixture {
protected:
    GoldViewTest() : ScreenFixture(1920) {}
    void SetUp() override {
        ScreenFixture::SetUp();
        UserData::Single().SetGold(1000);
    }
    static GoldView* Counter() {
        GoldView::Show();
        return GoldView::ins.Get();
    }
    static std::string Shown() { return GoldView::ins->tex->text(); }
    static int FlyingCoins() {
        int n = 0;
        for (int i = 0; i < GoldView::ins->transform()->ChildCount(); ++i) {
            engine::GameObject* child = GoldView::ins->transform()->GetChild(i)->gameObject();
            // rfind with position 0 can match only at the start of the name, so this is a prefix
            // test that also accepts a suffix such as "(Clone)". Inactive coins are left out.
            if (child->ActiveSelf() && child->name.rfind("GoldItem", 0) == 0) ++n;
        }
        return n;
    }
    // The element the coins fly from: 200 x 100 at the screen's centre.
    static engine::RectTransform* Source() {
        engine::GameObject* go =
            engine::GameObject::NewWith<engine::RectTransform>("Reward", UIManager::UiRoot());
        auto* rect = static_cast<engine::RectTransform*>(go->transform());
        rect->SetSizeDelta({200, 100});
        return rect;
    }
};

TEST_F(GoldViewTest, ShowMakesOneCounterWithTheStoredBalanceUnderTheUiRoot) {
    GoldView* counter = Counter();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->transform()->Parent(), UIManager::UiRoot());
    EXPECT_EQ(Shown(), "1000");
    MsgHandle::Instance().Dispatcher(Define::Msg::SHOW_OR_SHIDE_GOLD, false);
    EXPECT_FALSE(counter->con->gameObject()->ActiveSelf());
    // A second Show reuses the hidden counter: same pointer, content active again.
    GoldView::Show();
    EXPECT_EQ(GoldView::ins.Get(), counter);
    EXPECT_TRUE(counter->con->gameObject()->ActiveSelf());

    UserData::Single().SetGold(40);
    MsgHandle::Instance().Dispatcher(Define::Msg::REFRESH_GOLD);
    EXPECT_EQ(Shown(), "40");
}

TEST_F(GoldViewTest, PayingStoresAtOnceFliesThreeCoinsAndCountsUpToTheNewBalance) {
    Counter();
    engine::RectTransform* source = Source();
    // Hidden, the counter still counts.
    MsgHandle::Instance().Dispatcher(Define::Msg::SHOW_OR_SHIDE_GOLD, false);
    GoldView::AddGold(300, source, GoldView::CoinChange::GameSuccess);
    EXPECT_EQ(UserData::Single().Gold(), 1300);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(UserData::KeyName(UserData::KEY::Gold)), 1300);
    EXPECT_EQ(FlyingCoins(), 1);
    Frames(3);
    EXPECT_EQ(FlyingCoins(), 2);
    Frames(3);
    EXPECT_EQ(FlyingCoins(), 3);
    EXPECT_EQ(Shown(), "1000");
    Seconds(0.75f);  // 1 s in: the count-up is half way
    const int midway = std::stoi(Shown());
    // Half of the 300 coins would read 1150; the bounds leave 50 either way, so the exact frame
    // does not matter.
    EXPECT_GT(midway, 1100);
    EXPECT_LT(midway, 1200);
    EXPECT_EQ(FlyingCoins(), 0);  // every coin landed after 0.5 s
    EXPECT_FLOAT_EQ(GoldView::ins->goldTrs->LocalScale().x, 1.0f);
    Seconds(1.0f);
    EXPECT_EQ(Shown(), "1300");
}

TEST_F(GoldViewTest, WithoutALiveCounterTheCoinsAreStillStoredAndASceneChangeFreesIt) {
    GoldView::AddGold(50, nullptr, GoldView::CoinChange::None);
    EXPECT_EQ(UserData::Single().Gold(), 1050);
    Counter();
    GoldView::AddGold(100, Source(), GoldView::CoinChange::CoinDouble);
    MsgHandle::Instance().Dispatcher(Define::Msg::CHANGE_SCENE);
    EXPECT_FALSE(GoldView::ins);
    // Longer than the count-up takes in the test above, so a step left over from the freed counter
    // would have run by now. The balance is 1000 + 50 + 100 = 1150.
    Seconds(2.0f);
    EXPECT_EQ(UserData::Single().Gold(), 1150);
    EXPECT_EQ(Counter()->tex->text(), "1150");  // the next counter shows the balance at once
}

TEST_F(GoldViewTest, ANotchedScreenMovesTheNumberDown) {
    struct Case {
        int height;
        float drop;
    };
    float baseline = 0;
    // The order matters: the 1920 case records the baseline that the 2340 case is measured
    // against, 85 units lower.
    for (const Case& c : {Case{1920, 0}, Case{2340, 85}}) {
        SCOPED_TRACE(c.height);
        engine::Screen::SetResolution(1080, c.height);
        GoldView* counter = Counter();
        if (c.drop == 0) baseline = counter->con->LocalPosition().y;
        EXPECT_FLOAT_EQ(counter->con->LocalPosition().y, baseline - c.drop);
        // Show would reuse a living counter, so this one is freed to have the next case build its
        // own at the new resolution.
        counter->OnFree();
    }
}

}  // namespace
