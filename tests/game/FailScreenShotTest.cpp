// The fail screen and the revive offer drawn off screen over a level, in a short, a long and a CJK
// language: every text on them stands out and fits, and their main parts are where a player looks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MiniFramework/UIManager.h"
#include "data/Common.h"
#include "data/CooldownManager.h"
#include "data/LocalizatioTex.h"
#include "data/UserData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"
#include "game/ScreenProbe.h"
#include "screens/GameOverView.h"
#include "screens/RelifeView.h"
#include "screens/RemunerationView.h"

namespace {

using engine::Color32;
using screenprobe::Describe;
using screenprobe::ExpectReadable;
using screenprobe::InLanguage;
using screenprobe::On;
using screenprobe::ScreenRect;
using screenprobe::Shot;

// Each language is drawn in turn on the same open window, so a layout that fits English must also
// hold longer words and other scripts.
const char* const kLanguages[] = {"english", "japanese", "german", "russian"};

class FailScreenShot : public gametest::GameTest {
protected:
    // Brings the level to its first choice and only then sets progress, stamina and gold, so that
    // the windows the tests open find these values. The 250 coins cover the revive price of 200,
    // which keeps the coin button and its cost on the offer.
    void SetUp() override {
        GameTest::SetUp();
        engine::Screen::SetResolution(1080, 2340);
        UserData::stamina_cooldown = 1;
        ASSERT_TRUE(LoadScene("GameScene"));
        ASSERT_TRUE(ReachChoice(1)) << ErrorText();
        Seconds(1);
        UserData::Single().SetChooseId(2);
        CooldownManager::CurrentStaminaCount = 3;
        UserData::Single().SetGold(250);
    }
    void TearDown() override {
        // The cooldown is static and outlives the test, so the value from SetUp is put back to 0.
        UserData::stamina_cooldown = 0;
        GameTest::TearDown();
    }
};

TEST_F(FailScreenShot, TheFailScreenSaysGameOverAndOffersARestartInEveryLanguage) {
    GameOverView* view = UIManager::OpenWindow<GameOverView>();
    ASSERT_NE(view, nullptr);
    engine::GameObject* root = view->gameObject();
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        std::vector<engine::Text*> texts = InLanguage(root, language);
        std::string stamina = Common::GetString("10061", language);
        // The text row holds "{0}" where the count goes, and 3 matches CurrentStaminaCount from
        // SetUp. The line is filled after InLanguage so that the finished sentence is the one
        // drawn. A translation without "{0}" makes find return npos, and replace then throws
        // std::out_of_range.
        stamina.replace(stamina.find("{0}"), 3, "3");
        LocalizatioTex::SetTex(view->StaminaTxt.Get(), stamina, language);
        Frames(1);
        Shot shot(std::string("fail-") + language);
        ASSERT_TRUE(shot.Draw());
        // ExpectReadable judges just the texts it is handed, so the count is pinned to catch one
        // that has gone missing.
        EXPECT_EQ(texts.size(), 3u) << "the title, the stamina line and the restart word";
        ExpectReadable(shot, texts);
        // The dark panel covers the room, the restart button is brick red, and the cracked lens shows.
        const engine::Rect panel = On(root, "Panel");
        // Part cuts a box out of a rectangle by fractions of its size, here 5% to 20% across and
        // 30% to 60% up. Share gives the fraction of that box close to the colour, so over 80% of
        // it must be panel brown.
        EXPECT_GT(shot.Share(screenprobe::Part(panel, 0.05f, 0.3f, 0.2f, 0.6f), Color32(61, 38, 26, 255), 16),
                  0.8f)
            << shot.Save();
        const engine::Rect reset = On(root, "btns/Reset");
        EXPECT_GT(
            shot.Share(screenprobe::Part(reset, 0.02f, 0.35f, 0.06f, 0.65f), Color32(184, 73, 47, 255), 16),
            0.8f)
            << shot.Save();
        const engine::Rect lens = On(root, "Panel/Icon");
        // Near gives a number of pixels rather than a share, which suits a thin rim that fills
        // little of its rectangle.
        EXPECT_GT(shot.Near(lens, Color32(232, 169, 58, 255), 16), 500) << "the brass rim " << shot.Save();
    }
    Seconds(1);
}

TEST_F(FailScreenShot, TheReviveOfferShowsItsCountdownCostVideoAndDeclineInEveryLanguage) {
    // Closes the windows the level has open, so the offer is drawn without them.
    UIManager::CloseAllWindows(false);
    RelifeView* view = UIManager::OpenWindow<RelifeView>();
    ASSERT_NE(view, nullptr);
    view->CanCountDown = false;  // held at 5 for the pictures
    // Turned on by hand because the decline line is one of the five texts expected below.
    view->thanksImg->gameObject()->SetActive(true);
    engine::GameObject* root = view->gameObject();
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        std::vector<engine::Text*> texts = InLanguage(root, language);
        Frames(1);
        Shot shot(std::string("revive-") + language);
        ASSERT_TRUE(shot.Draw());
        EXPECT_EQ(texts.size(), 5u) << "title, seconds, cost, video and decline";
        ExpectReadable(shot, texts);
        // The stopped countdown keeps this at 5 through all the languages; a running one would
        // change the number between pictures.
        EXPECT_EQ(view->timeValue->text(), "5");
        // The full ring is gold all round; the coin button shows a coin beside the cost.
        const engine::Rect ring = On(root, "Time");
        // Samples the middle tenth of the width at 92% to 96% of the height, where a full ring
        // passes. The 60% bar is lower than for flat panels because the band is curved and the box
        // takes in some of what lies around it.
        EXPECT_GT(
            shot.Share(screenprobe::Part(ring, 0.45f, 0.92f, 0.55f, 0.96f), Color32(232, 168, 59, 255), 20),
            0.6f)
            << "the top of the ring " << shot.Save();
        const engine::Rect coin = On(root, "Gold/Icon");
        // The tolerance of 60 is wider than the ring's 20, so the coin's lighter and darker shades
        // count too.
        EXPECT_GT(shot.Near(coin, Color32(245, 190, 60, 255), 60), 800) << "the coin " << shot.Save();
    }
}

TEST_F(FailScreenShot, TheTipBonusShowsItsClientAboveTheOfferInEveryLanguage) {
    UIManager::CloseAllWindows(false);
    // 1003 is the level whose client the window is to show.
    RemunerationView* view = UIManager::OpenWindow<RemunerationView>(-1, {1003});
    ASSERT_NE(view, nullptr);
    engine::GameObject* root = view->gameObject();
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        std::vector<engine::Text*> texts = InLanguage(root, language);
        Frames(1);
        Shot shot(std::string("tip-") + language);
        ASSERT_TRUE(shot.Draw());
        EXPECT_EQ(texts.size(), 3u) << "the client's word, the tip and no thanks";
        ExpectReadable(shot, texts);
        // The client stands between the title and the buttons, on the rug.
        const engine::Rect title = On(root, "Title");
        const engine::Rect take = On(root, "btns/Change");
        // Exactly one child is required before GetChild(0) is measured below; a second would mean
        // two clients on the screen.
        ASSERT_EQ(view->NpcPos->ChildCount(), 1) << "the client of level 1003";
        const std::optional<engine::Rect> npc = ScreenRect(view->NpcPos->GetChild(0));
        ASSERT_TRUE(npc);
        // Screen y grows upward, so the client's top must not pass the title's lower edge, and its
        // feet must not drop below the button's top edge. One pixel of slack absorbs rounding.
        EXPECT_LE(npc->YMax(), title.YMin() + 1) << shot.Save();
        EXPECT_GE(npc->YMin(), take.YMax() - 1) << shot.Save();
        EXPECT_GT(shot.Near(On(root, "btns/Change/MoneyIcon"), Color32(242, 193, 78, 255), 40), 800)
            << shot.Save();
    }
}

}  // namespace
