/*
 * Checks when a player who withheld a consent is shown the reminder window, and what takes it away
 * again. Each test stores answers through the fixture, calls API::StartGame and runs frames so
 * that the scene load can finish, then asks UIManager for the window and reads
 * GameLoad::isSHowGdprTip. Window and flag are expected to agree: both are set while the reminder
 * is up, and both are cleared once the consent scene has loaded.
 */
#include "services/GDPRView.h"

#include <gtest/gtest.h>

#include "MiniFramework/UIManager.h"
#include "services/GdprFixture.h"

namespace {

using MiniFramework::API;
using servicestest::GdprTestBase;

class GDPRViewTest : public GdprTestBase {};

TEST_F(GDPRViewTest, ACoveredPlayerWhoRefusedEitherConsentGetsTheReminderThroughTheSceneLoad) {
    // Three of the four possible answer pairs, the ones with at least one refusal; the pair with
    // both consents belongs to the next test.
    const std::pair<bool, bool> refusals[] = {{false, true}, {true, false}, {false, false}};
    for (auto [analytics, advertising] : refusals) {
        CoveredPlayer(analytics, advertising);
        UserData::Single().SetMaxUnlockLevel(1002);
        API::StartGame();
        Frames(2);
        EXPECT_EQ(ActiveScene(), "DressScene");
        EXPECT_TRUE(GameLoad::isSHowGdprTip);
        GDPRView* tip = UIManager::GetWindow<GDPRView>();
        ASSERT_NE(tip, nullptr) << analytics << advertising;
        EXPECT_TRUE(UIManager::IsActiveWindow<GDPRView>());
        // A second start (or any close request) keeps the one window.
        API::StartGame();
        Frames(1);
        EXPECT_EQ(UIManager::GetWindow<GDPRView>(), tip);
        API::LoadGDPR();  // the consent page's load is what removes it
        Frames(2);
        EXPECT_EQ(UIManager::GetWindow<GDPRView>(), nullptr);
        EXPECT_FALSE(GameLoad::isSHowGdprTip);
    }
}

TEST_F(GDPRViewTest, NoReminderForAPlayerOutsideTheRulesOrWithBothConsents) {
    struct Case {
        const char* what;
        bool covered, analytics, advertising;
    };
    const Case cases[] = {{"not covered, refused both", false, false, false},
                          {"not covered, nothing stored", false, true, true},
                          {"covered, gave both", true, true, true}};
    for (const Case& c : cases) {
        CoveredPlayer(c.analytics, c.advertising);
        // Overwrites the 1 that CoveredPlayer has just stored, so it has to come after that call.
        engine::PlayerPrefs::SetInt(Gdpr::IS_EU, c.covered ? 1 : 0);
        API::StartGame();
        Frames(2);
        EXPECT_EQ(UIManager::GetWindow<GDPRView>(), nullptr) << c.what;
        EXPECT_FALSE(GameLoad::isSHowGdprTip) << c.what;
    }
    engine::PlayerPrefs::DeleteAll();  // missing answers count as given
    // DeleteAll removed the covered flag along with the answers, so it is written again; otherwise
    // the player would count as not covered and the missing answers would go untested.
    engine::PlayerPrefs::SetInt(Gdpr::IS_EU, 1);
    API::StartGame();
    Frames(2);
    EXPECT_EQ(UIManager::GetWindow<GDPRView>(), nullptr);
}

TEST_F(GDPRViewTest, TappingTheReminderOpensTheConsentPageAtItsSwitches) {
    CoveredPlayer(false, true);
    API::StartGame();
    Frames(2);
    GDPRView* tip = UIManager::GetWindow<GDPRView>();
    ASSERT_NE(tip, nullptr);
    // The page number changes inside the click, but the scene change needs frames. Once they have
    // run the window is gone, so tip is not used again.
    tip->OnClick();
    EXPECT_EQ(Gdpr::pageNum, 3);
    Frames(2);
    EXPECT_EQ(ActiveScene(), "GDPR");
    EXPECT_EQ(UIManager::GetWindow<GDPRView>(), nullptr);
    EXPECT_FALSE(GameLoad::isSHowGdprTip);
    Gdpr* page = engine::FindObjectOfType<Gdpr>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->thirdPage->ActiveSelf());
    EXPECT_FALSE(page->firstPage->ActiveSelf());
}

}  // namespace
