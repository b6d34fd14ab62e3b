/*
 * Walks through the consent page as a player would and checks the answers it stores, the events it
 * sends and the moment tracking is switched. Open loads the scene through Gdpr::ChangeToThis with
 * callbacks that record into the fixture; the tests then call the page's button handlers directly
 * and read the preferences, the recorded events and the active scene. Stored answers are inverted,
 * so a switch that is on corresponds to a stored 0 and a refusal to a stored 1.
 */
#include "services/Gdpr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Text.h"
#include "services/GdprFixture.h"
#include "services/GdprItem.h"
#include "services/SwitchButton.h"

namespace {

using servicestest::GdprTestBase;

// The consent scene opened at a page, with the events it sends and the tracking switch at each event.
class GdprTest : public GdprTestBase {
protected:
    struct Sent {
        int type;
        std::string text;
        // Copied inside the callback, because a look at the switch after the handler returns could
        // not tell whether it changed before or after the event.
        bool trackingOnAtEvent;
    };
    std::vector<Sent> events;
    int starts = 0;
    Gdpr* page = nullptr;

    void Open(int pageNumber) {
        engine::PlayerPrefs::SetInt(Gdpr::IS_EU, 1);
        Gdpr::ChangeToThis(
            pageNumber, [this] { ++starts; },
            [this](int type, const std::string& text) {
                events.push_back({type, text, PellwickHelper::isGdprYKOpen});
            });
        // The page object exists only once the scene has loaded, so the frames must run before the
        // search.
        Frames(2);
        page = engine::FindObjectOfType<Gdpr>();
        ASSERT_NE(page, nullptr);
    }
    // A missing key reads as -1, which keeps an answer that was never saved apart from both 0 and
    // 1.
    static int Stored(const char* key) { return engine::PlayerPrefs::GetInt(key, -1); }
};

TEST_F(GdprTest, MissingAnswersCountAsConsentGiven) {
    EXPECT_TRUE(Gdpr::GetChoose(Gdpr::ANALYTICS));
    EXPECT_TRUE(Gdpr::ChartBoostHasCD());
    EXPECT_FALSE(Gdpr::IsEu());
    // Refusing advertising alone turns ChartBoostHasCD off and leaves YKIsOpen on, so the two do
    // not follow the same answer.
    engine::PlayerPrefs::SetInt(Gdpr::ADVERTISING, 1);
    EXPECT_FALSE(Gdpr::ChartBoostHasCD());
    EXPECT_TRUE(Gdpr::YKIsOpen());
}

TEST_F(GdprTest, TheSceneShowsItsTextsLinksAndThePageAsked) {
    Open(1);
    EXPECT_EQ(ActiveScene(), "GDPR");
    EXPECT_TRUE(page->firstPage->ActiveSelf());
    EXPECT_FALSE(page->thirdPage->ActiveSelf());
    engine::Transform* title = page->firstPage->transform()->Find("@1001");
    ASSERT_NE(title, nullptr);
    EXPECT_NE(title->gameObject()->GetComponent<engine::Text>()->text().find("better and keep it free"),
              std::string::npos);
    const size_t records = page->CommonGdprInfoList.size() + page->AndroidGdprInfoList.size();
    // Makes sure there is something to compare: two empty lists would pass the size check below,
    // and lines[0] and back() need an element.
    ASSERT_GT(records, 0u);
    std::vector<GdprItem*> lines = page->GdprContent->gameObject()->GetComponentsInChildren<GdprItem>(true);
    ASSERT_EQ(lines.size(), records);
    EXPECT_EQ(lines[0]->url, page->CommonGdprInfoList[0].Url);
    EXPECT_EQ(lines.back()->url, page->AndroidGdprInfoList.back().Url);
}

TEST_F(GdprTest, AcceptingAllStoresBothConsentsStartsTheGameAndTracks) {
    // Starting from a refusal, with tracking off, means the 0 and the true expected below must
    // have been written by the accept handler.
    engine::PlayerPrefs::SetInt(Gdpr::ANALYTICS, 1);  // refused before
    PellwickHelper::isGdprYKOpen = false;
    Open(1);
    page->FirstPageAccept();
    EXPECT_EQ(Stored(Gdpr::ANALYTICS), 0);
    EXPECT_EQ(Stored(Gdpr::ADVERTISING), 0);
    EXPECT_TRUE(Gdpr::IsUserChoose());
    EXPECT_EQ(starts, 0) << "the game starts through the scene flow, not the stored callback";
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, 3);
    EXPECT_EQ(events[0].text, "GDPR Accept ALL");
    EXPECT_TRUE(events[0].trackingOnAtEvent) << "switched on before the event";
    EXPECT_TRUE(PellwickHelper::isGdprYKOpen);
    Frames(2);
    EXPECT_EQ(ActiveScene(), "GameScene");
}

TEST_F(GdprTest, RefusingAnalyticsIsStoredInvertedAndTrackingGoesOffAfterTheEvent) {
    Open(3);
    ASSERT_TRUE(page->switchbutton1->Ison);
    // The click flips the switch from on to off, and the answer is saved as 1 only by
    // ThirdPageAccept. A refusal leads to the fourth page instead of ending the choice, so no
    // event has been sent yet.
    page->switchbutton1->Click();  // analytics off
    page->ThirdPageAccept();
    EXPECT_EQ(Stored(Gdpr::ANALYTICS), 1);
    EXPECT_EQ(Stored(Gdpr::ADVERTISING), 0);
    EXPECT_TRUE(page->fourthPage->ActiveSelf());
    EXPECT_FALSE(page->thirdPage->ActiveSelf());
    EXPECT_TRUE(events.empty());

    // Back to the switches, reloaded from what was stored.
    page->switchbutton1->SetIson(true);
    page->FourthPageAccept();
    EXPECT_FALSE(page->switchbutton1->Ison);
    EXPECT_TRUE(page->thirdPage->ActiveSelf());
    page->ThirdPageAccept();
    page->FourthPageNext();  // "I understand": the refusal stays
    EXPECT_EQ(Stored(Gdpr::ANALYTICS), 1);
    EXPECT_TRUE(Gdpr::IsUserChoose());
    ASSERT_EQ(events.size(), 1u);
    // Type 2 goes with advertising accepted and analytics refused, where accepting both gave type
    // 3.
    EXPECT_EQ(events[0].type, 2);
    EXPECT_EQ(events[0].text, "GDPR Accept Advertising");
    EXPECT_TRUE(events[0].trackingOnAtEvent) << "the refusal itself is still tracked";
    EXPECT_FALSE(PellwickHelper::isGdprYKOpen);
}

TEST_F(GdprTest, ThirdPageNextSavesWithoutLeavingAndPauseReportsTheClose) {
    Open(3);
    page->switchbutton2->Click();  // advertising off
    page->ThirdPageNext();
    EXPECT_EQ(Stored(Gdpr::ADVERTISING), 1);
    EXPECT_TRUE(page->secondPage->ActiveSelf());
    // Saving an answer and finishing the choice are separate: the 1 is stored, yet the player
    // still counts as not having chosen.
    EXPECT_FALSE(Gdpr::IsUserChoose());
    page->OnApplicationPause(true);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, 4);
    EXPECT_EQ(events[0].text, "GDPR Close Game");
}

TEST_F(GdprTest, OpeningTheConsentSceneAgainWhileItIsActiveDoesNothing) {
    Open(2);
    // Had the call gone through, pageNum would be 4. It stays 2, and finding the same page object
    // two frames later shows that the scene was not loaded again.
    Gdpr::ChangeToThis(4, nullptr, nullptr);
    EXPECT_EQ(Gdpr::pageNum, 2);
    Frames(2);
    EXPECT_EQ(engine::FindObjectOfType<Gdpr>(), page);
}

TEST_F(GdprTest, ALinkLineOpensItsAddressAndAnEmptyOneNothing) {
    std::vector<std::string> opened;
    // The launcher is shared and this one holds a reference to the local list, so it is removed
    // before the test ends.
    engine::UrlOpener::SetLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Open(3);
    GdprItem* line = page->GdprContent->gameObject()->GetComponentInChildren<GdprItem>(true);
    ASSERT_NE(line, nullptr);
    line->OnClick();
    line->SetUrl("");
    line->OnClick();
    engine::UrlOpener::SetLauncher(nullptr);
    // Two clicks leave one entry, since the click with the empty address never reaches the
    // launcher.
    EXPECT_EQ(opened, std::vector<std::string>{page->CommonGdprInfoList[0].Url});
}

}  // namespace
