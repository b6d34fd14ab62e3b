// Pictures of the screens drawn off screen, with every text on them checked where it is drawn: its
// letters stand out from what is under them and its lines fit its rect. The consent pages, the loading
// screen's word, and over a level the toasts, tips, coin counter, consent reminder, progress window and
// review panel; the texts of the text table in every language.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "MiniFramework/MessageBox.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/TipBox.h"
#include "MiniFramework/UIManager.h"
#include "data/Common.h"
#include "data/Define.h"
#include "data/LocalizatioTex.h"
#include "data/UserData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/ScriptedNativeLibrary.h"
#include "engine/resources/Instantiate.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"
#include "game/ScreenProbe.h"
#include "native/NativeAction.h"
#include "screens/GoldView.h"
#include "services/FiveStarRate.h"
#include "services/GDPRView.h"
#include "services/Gdpr.h"
#include "services/LoadView.h"
#include "services/ResLoadView.h"

namespace {

using engine::Color32;
using engine::GameObject;
using screenprobe::Describe;
using screenprobe::kLanguages;
using screenprobe::Near;
using screenprobe::ScreenRect;
using screenprobe::Shot;
using screenprobe::ShownTexts;

// ---- the consent pages ----

struct PageCase {
    const char* name;
    // Goes into Gdpr::pageNum and has to match the node, which is the page expected to be active.
    int page;
    const char* node;
    int width = 1080, height = 2340;
};
// Lets the test framework print a case by its name instead of its raw bytes.
void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.name;
}

class ConsentPageShot : public gametest::GameTest, public ::testing::WithParamInterface<PageCase> {};

// Each case opens one consent page at one screen size and checks it twice: first every shown text
// for being readable, then the two buttons for the colour of their faces and of their words.
TEST_P(ConsentPageShot, EveryTextStandsOutAndEachButtonsWordsSitOnItsOwnFace) {
    const PageCase& c = GetParam();
    // The size and the page number are set before the scene loads, so that it comes up with both
    // already in place.
    engine::Screen::SetResolution(c.width, c.height);
    Gdpr::pageNum = c.page;
    ASSERT_TRUE(LoadScene("GDPR"));
    Frames(2);
    GameObject* page = GameObject::Find(std::string("Canvas/GDPR/") + c.node);
    // Finding the node is not enough: it must also be active, which shows that the page number
    // picked this page.
    ASSERT_TRUE(page && page->ActiveInHierarchy()) << c.node << " is the page shown\n" << ErrorText();
    Shot shot(std::string("consent-") + c.name);
    ASSERT_TRUE(shot.Draw());

    const std::vector<engine::Text*> texts = ShownTexts(page);
    // Two of the texts are the buttons' words, so three means that the page says something itself.
    // It also keeps the loop below from passing on an empty list.
    ASSERT_GE(texts.size(), 3u) << "the page's texts are filled in";
    for (engine::Text* text : texts)
        EXPECT_TRUE(shot.Readable(*text)) << text->gameObject()->name << " " << shot.Save();

    // The main choice is a brick-red button with white words, the other a cream one with dark words:
    // the words are drawn on the button's face, not on the page around it.
    struct Face {
        const char* button;
        Color32 face;
    };
    for (const Face& f : {Face{"Accept", {184, 73, 47, 255}}, Face{"Next", {255, 243, 220, 255}}}) {
        SCOPED_TRACE(f.button);
        engine::Transform* button = page->transform()->Find(f.button);
        // The only child is taken to be the button's words, so a second child would make
        // GetChild(0) ambiguous.
        ASSERT_TRUE(button && button->ChildCount() == 1);
        auto label = ScreenRect(button->GetChild(0));
        ASSERT_TRUE(label);
        // The commonest colour in the words' box is what they lie on. Had they slipped off the
        // button, this would be the page's colour and the comparison below would fail.
        const Color32 ground = shot.Ground(*label);
        EXPECT_TRUE(Near(ground, f.face, 10)) << Describe(ground) << " under the words " << shot.Save();
        auto* words = button->GetChild(0)->gameObject()->GetComponent<engine::Text>();
        ASSERT_NE(words, nullptr);
        // Compares the colour set on the text, not drawn pixels, so soft letter edges play no
        // part. White on the brick red comes to about 5.2.
        EXPECT_GE(screenprobe::Contrast(Color32(words->color), f.face), 4.5f) << "the words' own colour";
    }
}

// All four pages run at the default tall size, and two of them again at 720x1280. Each case's name
// ends up in the test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Pages, ConsentPageShot,
                         ::testing::Values(PageCase{"First", 1, "firstPage"},
                                           PageCase{"Second", 2, "secondPage"},
                                           PageCase{"Third", 3, "thirdPage"},
                                           PageCase{"Fourth", 4, "fourthPage"},
                                           // A squat screen shows the reference height whole.
                                           PageCase{"FirstSquat", 1, "firstPage", 720, 1280},
                                           PageCase{"ThirdSquat", 3, "thirdPage", 720, 1280}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the loading screen ----

class LoadingShot : public gametest::GameTest {};

TEST_F(LoadingShot, ItsWordUnderTheBarStandsOutInEveryLanguage) {
    ASSERT_TRUE(LoadScene("Launch"));
    LoadView* view = engine::FindObjectOfType<LoadView>();
    ASSERT_NE(view, nullptr) << ErrorText();
    engine::Transform* node = view->transform()->Find("LoadView/LoadingText");
    auto* label = node ? node->gameObject()->GetComponent<engine::Text>() : nullptr;
    ASSERT_NE(label, nullptr);
    // Checked before the loop, which overwrites the label with each language in turn.
    EXPECT_EQ(label->text(), Common::GetString("10023", Define::Nationa())) << "in the player's language";
    for (const char* language : kLanguages) {
        SCOPED_TRACE(language);
        LocalizatioTex::SetTex(label, Common::GetString("10023", language), language);
        // A frame has to pass between writing the word and drawing it, so that the picture shows
        // the new text laid out.
        Frames(1);
        Shot shot(std::string("loading-") + language);
        ASSERT_TRUE(shot.Draw());
        EXPECT_TRUE(shot.Readable(*label)) << shot.Save();
    }
}

// ---- screens over a level ----

class OverLevelShot : public gametest::GameTest {
protected:
    // A fatal failure in here keeps the test's body from running, so the tests below can count on
    // a level standing at its first choice.
    void SetUp() override {
        GameTest::SetUp();
        // The first level at its first choice: the room's pale wallpaper is what the screens lie on.
        ASSERT_TRUE(LoadScene("GameScene"));
        ASSERT_TRUE(ReachChoice(1)) << ErrorText();
        Seconds(1);
    }
};

// Four messages in eleven languages make 44 toasts, each created, drawn and removed on its own.
TEST_F(OverLevelShot, ToastsOfTheLongestMessagesFitAndStandOutInEveryLanguage) {
    // The messages a toast shows: tapping again too soon, no network, no video, an unfinished video.
    for (const char* key : {"10000", "10013", "10014", "10026"})
        for (const char* language : kLanguages) {
            const std::string message = Common::GetString(key, language);
            SCOPED_TRACE(std::string(key) + " in " + language + ": " + message);
            // An empty message would leave no shown text to check, so a missing translation is
            // reported here, under its key and language.
            ASSERT_FALSE(message.empty());
            MessageBox* box = MessageBox::Create(message);
            ASSERT_NE(box, nullptr);
            Frames(1);
            Shot shot(std::string("toast-") + key + "-" + language);
            ASSERT_TRUE(shot.Draw());
            // Searched from the toast's own object, so the texts of the level behind it are not
            // counted.
            const std::vector<engine::Text*> texts = ShownTexts(box->gameObject());
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_TRUE(shot.Readable(*texts.front())) << shot.Save();
            // Removed at once, before the next toast is made, so that two never share a picture.
            engine::Object::DestroyImmediate(box->gameObject());
        }
}

// Runs like the toasts above, with three messages in eleven languages, but the tip is placed by
// hand and taken away through TipBox itself.
TEST_F(OverLevelShot, TipsFitAndStandOutInEveryLanguage) {
    // A tip names why something cannot be done yet, as a locked level's does.
    for (const char* key : {"10016", "10032", "10044"})
        for (const char* language : kLanguages) {
            const std::string message = Common::GetString(key, language);
            SCOPED_TRACE(std::string(key) + " in " + language + ": " + message);
            TipBox* tip = TipBox::Create(message);
            ASSERT_NE(tip, nullptr);
            // Where the pointer was last; the middle of the screen here.
            tip->transform()->SetLocalPosition({0, 0, 0});
            Frames(1);
            Shot shot(std::string("tip-") + key + "-" + language);
            ASSERT_TRUE(shot.Draw());
            const std::vector<engine::Text*> texts = ShownTexts(tip->gameObject());
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_TRUE(shot.Readable(*texts.front())) << shot.Save();
            // The tip goes and a frame passes before the next one is created, which keeps each
            // picture to a single tip.
            TipBox::Destroy();
            Frames(1);
        }
}

TEST_F(OverLevelShot, TheCoinCounterAndThePlayScreenStandOut) {
    // The amount is set before the counter is shown, and is long enough to test the width of its
    // rect.
    UserData::Single().SetGold(123456);
    GoldView::Show();
    Frames(2);
    ASSERT_NE(GoldView::ins.Get(), nullptr);
    Shot shot("coins-over-level");
    ASSERT_TRUE(shot.Draw());
    const std::vector<engine::Text*> coins = ShownTexts(GoldView::ins->gameObject());
    ASSERT_EQ(coins.size(), 1u);
    // Expects the plain digits, with no separators and no shortening.
    EXPECT_EQ(coins.front()->text(), "123456");
    EXPECT_TRUE(shot.Readable(*coins.front())) << shot.Save();

    // The same picture serves for the play screen, so its texts are checked with the coin counter
    // present.
    GameObject* play = GameObject::Find("UiRoot/MainView(Clone)");
    ASSERT_NE(play, nullptr);
    const std::vector<engine::Text*> texts = ShownTexts(play);
    // Without this an empty list would pass the loop unchecked.
    ASSERT_FALSE(texts.empty());
    for (engine::Text* text : texts)
        EXPECT_TRUE(shot.Readable(*text)) << text->gameObject()->name << " " << shot.Save();
}

TEST_F(OverLevelShot, TheStaminaLineStandsOutWhenTheRuleIsOn) {
    // The rule is a static shared by all tests, so its value is kept to be put back.
    const int rule = UserData::stamina_cooldown;
    UserData::stamina_cooldown = 1;
    GameObject* play = GameObject::Find("UiRoot/MainView(Clone)");
    ASSERT_NE(play, nullptr);
    engine::Transform* line = play->transform()->Find("StaminaNode");  // hidden while the rule is off
    ASSERT_NE(line, nullptr);
    GameObject* node = line->gameObject();
    node->SetActive(true);
    // Sent once the rule is on and the node is active, so that the line is refreshed under those
    // conditions before the frame is drawn.
    MiniFramework::MsgHandle::Instance().Dispatcher(Define::Msg::REFRESH_STAMINA);
    Frames(1);
    Shot shot("stamina-over-level");
    ASSERT_TRUE(shot.Draw());
    const std::vector<engine::Text*> texts = ShownTexts(node);
    // Put back ahead of the checks below, since a fatal one leaves the test at once.
    UserData::stamina_cooldown = rule;
    ASSERT_EQ(texts.size(), 1u);
    // Looks for the slash alone, so the test does not depend on how much stamina the player has.
    EXPECT_NE(texts.front()->text().find('/'), std::string::npos) << texts.front()->text();
    EXPECT_TRUE(shot.Readable(*texts.front())) << shot.Save();
}

TEST_F(OverLevelShot, TheConsentReminderStandsOut) {
    GDPRView* tip = UIManager::OpenWindow<GDPRView>();
    ASSERT_NE(tip, nullptr);
    Frames(2);
    Shot shot("consent-reminder");
    ASSERT_TRUE(shot.Draw());
    const std::vector<engine::Text*> texts = ShownTexts(tip->gameObject());
    // Exactly one text is expected in the window, so another one added to it has to be accounted
    // for here.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(shot.Readable(*texts.front())) << shot.Save();
}

TEST_F(OverLevelShot, TheResourceProgressStandsOut) {
    ResLoadView* view = UIManager::OpenWindow<ResLoadView>();
    ASSERT_NE(view, nullptr);
    // A value that tells rounding from cutting off: 0.456 has to read 46%, where cutting off would
    // give 45%.
    view->SetVaule(0.456f);
    Frames(1);
    Shot shot("resource-progress");
    ASSERT_TRUE(shot.Draw());
    const std::vector<engine::Text*> texts = ShownTexts(view->gameObject());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts.front()->text(), "46%");
    EXPECT_TRUE(shot.Readable(*texts.front())) << shot.Save();
}

TEST_F(OverLevelShot, TheStoreReviewPanelShowsItsRewardStarsAndClose) {
    // Clears class-wide state that an earlier test may have left, before the panel is made.
    FiveStarRate::ResetStatics();
    // The answer must be in place before the panel is created. It allows the button and sets the
    // close countdown to 0, so the short wait below is enough.
    ScriptNative().SetAnswer(ARDEO::STORE_REVIEW_CONFIG, R"({"ifButtShow":true,"buttCloseCountdown":0})");
    GameObject* go = engine::InstantiatePath("UI/Prefab/FiveStarRate", UIManager::UiRoot());
    ASSERT_NE(go, nullptr);
    // The panel may be gone by the end of the wait. The reference is tested then, before the plain
    // pointer is used again.
    engine::Ref<GameObject> panel(go);
    Seconds(1.5f);  // it grows in, then its close button
    ASSERT_TRUE(panel) << "the panel is offered\n" << ErrorText();
    Shot shot("store-review");
    ASSERT_TRUE(shot.Draw());
    const std::vector<engine::Text*> texts = ShownTexts(go);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts.front()->text(), "+300");
    EXPECT_TRUE(shot.Readable(*texts.front())) << shot.Save();
    // Gold stars above the reward and on the review button, and the close button's dark cross.
    for (const char* path : {"Stars", "open/Stars"}) {
        auto box = ScreenRect(go->transform()->Find(path));
        ASSERT_TRUE(box) << path;
        // More than a tenth of the box must be gold: for a box of 200x50 that is over 1000 pixels.
        // The rest is left for the gaps around the stars.
        EXPECT_GT(shot.Near(*box, {242, 193, 78, 255}, 16), int(box->width * box->height / 10))
            << path << " " << shot.Save();
    }
    auto close = ScreenRect(go->transform()->Find("close"));
    ASSERT_TRUE(close);
    // A cross has thin strokes, so a twentieth of the box is enough: over 320 pixels of an 80x80
    // button. The tolerance is wider than for the stars.
    EXPECT_GT(shot.Near(*close, {59, 42, 36, 255}, 24), int(close->width * close->height / 20))
        << shot.Save();
}

}  // namespace
