// The home hub: the play button with the current level, the settings switches kept across runs and
// obeyed, privacy and restore, the entries to the other screens, the cross-promotion slots and the
// stamina panel with the stamina rule on.
#include "screens/HomeView.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "MiniFramework/API.h"
#include "StoreScreens.h"
#include "data/Common.h"
#include "data/Persistence.h"
#include "data/Voice.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "native/NativeAction.h"
#include "screens/LevelView.h"
#include "screens/NewDressUpView.h"
#include "screens/ShopView.h"
#include "screens/StaminaTipView.h"
#include "services/Gdpr.h"

namespace {

using MiniFramework::GllobalDelegate;
using MiniFramework::MsgHandle;

// Root of the node paths in this file. The helpers and tests append the child path to it, hence
// the trailing slash.
constexpr const char* kHome = "HomeView(Clone)/";

// Opens the real home screen over the store fixture and reads it back by node path. The base
// fixture's bus record holds messages as text in the order sent; starts adds the start types as
// numbers.
class HomeViewTest : public storetest::StoreScreens {
protected:
    void SetUp() override {
        StoreScreens::SetUp();
        MsgHandle::Instance().Add(
            Define::Msg::GAME_START_YK_TAG,
            GllobalDelegate<UserData::GameStartType>(
                this, [this](UserData::GameStartType t) { starts.push_back(static_cast<int>(t)); }));
    }
    // These statics outlive a single test, so each is put back here: stamina rule off,
    // cross-promotion slots unmarked, consent and sound state as at launch. A static that a new
    // test changes belongs in this list too.
    void ResetStatics() override {
        StoreScreens::ResetStatics();
        UserData::stamina_cooldown = 0;
        Persistence::crossState.fill(0);
        Persistence::Ins.Reset();
        Gdpr::ResetStatics();
        Voice::ResetStatics();
    }
    // Level ids count from 1001, so id 1017 is shown to the player as level 17.
    static void Levels(int maxUnlock, int current) {
        UserData& user = UserData::Single();
        user.SetMaxUnlockLevel(maxUnlock);
        user.SetCurrLevel(current);
    }
    static HomeView* Open() { return UIManager::OpenWindow<HomeView>(); }
    // Only looks the window up and never opens one, so null means that the home screen has been
    // closed.
    static HomeView* Home() { return UIManager::GetWindow<HomeView>(); }
    static engine::Toggle* Switch(const std::string& name) {
        engine::Transform* node = Ui(std::string(kHome) + "SettingCon/Up/" + name);
        return node ? node->gameObject()->GetComponent<engine::Toggle>() : nullptr;
    }
    // The switch's lit track: on while its feature is on.
    static bool Lit(const std::string& name) {
        // Reads the image's enabled flag, not the node's active state. A missing node or image
        // also counts as unlit.
        engine::Transform* node = Ui(std::string(kHome) + "SettingCon/Up/" + name + "/Background");
        auto* image = node ? node->gameObject()->GetComponent<engine::Image>() : nullptr;
        return image && image->Enabled();
    }
    static std::string ActiveScene() {
        engine::Scene* scene = engine::SceneManager::GetActiveScene();
        return scene ? scene->Name() : "";
    }

    std::vector<int> starts;
};

// In the third case the current level, 1017, lies below the highest unlocked one, 1030. The button
// has to show and start the current level, and leave it unchanged.
TEST_F(HomeViewTest, ThePlayButtonShowsTheCurrentLevelAndStartsIt) {
    struct Case {
        int maxUnlock, current;
        const char* shown;
        bool reported;
    };
    // The very first level starts without a level-start report; later ones report a home start first.
    for (const Case& c : {Case{1001, 1001, "LEVEL 1", false}, Case{1002, 1002, "LEVEL 2", true},
                          Case{1030, 1017, "LEVEL 17", true}}) {
        SCOPED_TRACE(c.shown);
        Levels(c.maxUnlock, c.current);
        starts.clear();
        ASSERT_NE(Open(), nullptr);
        EXPECT_EQ(TextAt(std::string(kHome) + "LevelTex"), c.shown);
        EXPECT_TRUE(Shown(std::string(kHome) + "Start"));
        Click(std::string(kHome) + "ClickArea");
        // The 1 is the numeric value of the start type, as the handler in SetUp stores it. The
        // first level must leave the list empty.
        EXPECT_EQ(starts, c.reported ? std::vector<int>{1} : std::vector<int>{});
        // Checked before any frame has run: the window closes within the tap, while the new scene
        // needs the frames below.
        EXPECT_EQ(Home(), nullptr) << "the scene change closes the home screen";
        Frames(2);
        EXPECT_EQ(ActiveScene(), "GameScene");
        EXPECT_EQ(UserData::Single().CurrLevel(), c.current);
        // Leaves GameScene again. Otherwise the next case would find it active already and its
        // scene check would pass without a start.
        engine::SceneManager::LoadScene("DressScene");
        Frames(1);
        // The next case opens a home screen of its own for its levels.
        UIManager::CloseWindow<HomeView>(true);
        Frames(1);
    }
}

TEST_F(HomeViewTest, PlayOnALevelWhoseStageIsNotShippedSaysComingSoonAndStays) {
    // Level 1031 is unlocked, since the highest is 1032, so only the missing stage can hold the
    // start back.
    Levels(1032, 1031);
    starts.clear();
    ASSERT_NE(Open(), nullptr);
    // Taken before the tap, to show that the scene is still the same two frames later.
    const std::string scene = ActiveScene();
    Click(std::string(kHome) + "ClickArea");
    EXPECT_EQ(adverttest::Toasts(), std::vector<std::string>{"Coming Soon"});
    EXPECT_TRUE(starts.empty());
    EXPECT_NE(Home(), nullptr);
    Frames(2);
    EXPECT_EQ(ActiveScene(), scene);
}

TEST_F(HomeViewTest, TheShippedEditionShowsOnlyItsEntriesAndTheEntriesComeWithTheirLevels) {
    struct Case {
        int maxUnlock;
        bool dress, decoration;
    };
    // The cases sit on the steps: at 1005 the dress entry is there and the furnishing entry is not
    // yet, and at 1006 both are. At 1002 neither shows.
    for (const Case& c : {Case{1002, false, false}, Case{1005, true, false}, Case{1006, true, true}}) {
        SCOPED_TRACE(c.maxUnlock);
        Levels(c.maxUnlock, c.maxUnlock);
        ASSERT_NE(Open(), nullptr);
        const std::string h = kHome;
        EXPECT_EQ(Shown(h + "DressButton"), c.dress);
        EXPECT_EQ(Shown(h + "DecorationButton"), c.decoration);
        EXPECT_TRUE(Shown(h + "Level"));
        EXPECT_TRUE(Shown(h + "LeftUp/Setting"));
        // Entries that stay hidden in all three cases, whatever the level. StaminaNode and its
        // refill button are among them because the stamina rule is off in this fixture.
        for (const char* hidden : {"Gift", "NoAds", "LeftUp/Share", "LeftUp/Rank", "Plot", "Oppo",
                                   "StaminaNode", "SupplementStaminaButton", "SettingCon"}) {
            EXPECT_FALSE(Shown(h + hidden)) << hidden;
        }
        EXPECT_TRUE(Shown(h + "Tip"));
        EXPECT_TRUE(GoldView::ins) << "the coin counter shows with the home screen";
        // Closing with true destroys the window, so the next case builds a screen for its own
        // levels.
        UIManager::CloseWindow<HomeView>(true);
        Frames(1);
    }
}

TEST_F(HomeViewTest, TheSettingsPanelOpensAndClosesWithTheCoinCounterAndItsSlot) {
    ASSERT_NE(Open(), nullptr);
    const std::string h = kHome;
    // Opening the home screen sends messages of its own; clearing them leaves just those of the
    // tap for the exact comparison.
    bus.clear();
    Click(h + "LeftUp/Setting");
    EXPECT_TRUE(Shown(h + "SettingCon"));
    // Slot 7 is the settings panel's. Opening the panel hides the coin counter first and then
    // marks the slot.
    EXPECT_EQ(bus, (std::vector<std::string>{"SHOW_OR_SHIDE_GOLD false", "HOME_CROSS 7 false"}));
    for (const char* shown : {"SettingCon/Up/Voice", "SettingCon/Up/Music", "SettingCon/Up/Snake",
                              "SettingCon/Up/Gdpr", "SettingCon/ContactUs", "SettingCon/Close"}) {
        EXPECT_TRUE(Shown(h + shown)) << shown;
    }
    for (const char* hidden : {"SettingCon/Up/Restore", "SettingCon/Url", "SettingCon/Tip"})
        EXPECT_FALSE(Shown(h + hidden)) << hidden;
    EXPECT_EQ(Ui(h + "SettingCon/Up")->LocalPosition(), engine::Vector3(0, 0, 0));

    bus.clear();
    Click(h + "SettingCon/Close");
    EXPECT_FALSE(Shown(h + "SettingCon"));
    // Closing sends the same pair in reverse order, with true: the slot first, then the coin
    // counter.
    EXPECT_EQ(bus, (std::vector<std::string>{"HOME_CROSS 7 true", "SHOW_OR_SHIDE_GOLD true"}));

    // The settings button flips the panel; only the close button brings the coin counter back.
    Click(h + "LeftUp/Setting");
    bus.clear();
    Click(h + "LeftUp/Setting");
    EXPECT_FALSE(Shown(h + "SettingCon"));
    // The button sends the same two false messages whether it opens or closes the panel, so after
    // this tap the counter and the slot stay hidden although the panel is shut.
    EXPECT_EQ(bus, (std::vector<std::string>{"SHOW_OR_SHIDE_GOLD false", "HOME_CROSS 7 false"}));
}

TEST_F(HomeViewTest, TheSwitchesAreStoredKeptForTheNextRunAndObeyed) {
    ASSERT_NE(Open(), nullptr);
    for (const char* name : {"Voice", "Music", "Snake"}) {
        ASSERT_NE(Switch(name), nullptr) << name;
        // The toggles run opposite to their features: isOn() false means that the feature is
        // enabled and its track is lit.
        EXPECT_FALSE(Switch(name)->isOn()) << "a new player has every feature on";
        EXPECT_TRUE(Lit(name)) << name;
    }

    // A switch that is on turns its feature off.
    Switch("Voice")->SetIsOn(true);
    Switch("Music")->SetIsOn(true);
    Switch("Snake")->SetIsOn(true);
    EXPECT_FALSE(Voice::GetVoice());
    EXPECT_FALSE(Voice::GetMusic());
    EXPECT_FALSE(UserData::Single().IsShake());
    for (const char* name : {"Voice", "Music", "Snake"}) EXPECT_FALSE(Lit(name)) << name;

    // A new run: a fresh player record on the same store, and a new home screen.
    UIManager::CloseWindow<HomeView>(true);
    Frames(1);
    // Drops the record in memory. The next Single() has to read the store, which shows that the
    // switches were written there and not just kept in the object.
    UserData::Release();
    ASSERT_NE(Open(), nullptr);
    for (const char* name : {"Voice", "Music", "Snake"}) {
        EXPECT_TRUE(Switch(name)->isOn()) << name;
        EXPECT_FALSE(Lit(name)) << name;
    }
    EXPECT_FALSE(UserData::Single().IsShake());

    // Obeyed: no haptic pulse while vibration is off.
    Native().ClearCalls();
    Common::PlayUIImpactFeedback(2);
    EXPECT_EQ(Native().CountOf(ARDEO::UI_IMPACT_FEEDBACK), 0);

    // Turned back on: sound effects allowed again, one pulse of type 2, the music at once.
    Switch("Voice")->SetIsOn(false);
    EXPECT_TRUE(Voice::GetVoice());
    // Turning vibration back on gives a pulse straight away as confirmation. It is the first since
    // the calls were cleared, hence a count of 1.
    Switch("Snake")->SetIsOn(false);
    EXPECT_EQ(Native().CountOf(ARDEO::UI_IMPACT_FEEDBACK), 1);
    EXPECT_EQ(Native().LastParam(ARDEO::UI_IMPACT_FEEDBACK), "2");
    Switch("Music")->SetIsOn(false);
    EXPECT_TRUE(Voice::GetMusic());
    EXPECT_TRUE(Voice::IsPlayingBackMusic);
    for (const char* name : {"Voice", "Music", "Snake"}) EXPECT_TRUE(Lit(name)) << name;
}

TEST_F(HomeViewTest, PrivacyOpensThePrivacyPageAndOtherEditionsTheConsentScene) {
    ASSERT_NE(Open(), nullptr);
    Click(std::string(kHome) + "LeftUp/Setting");
    Native().ClearCalls();
    // The entry is a toggle used as a button: a change in either direction opens the page.
    // Inverting the present state guarantees a change, as setting the value it already has might
    // not fire.
    Switch("Gdpr")->SetIsOn(!Switch("Gdpr")->isOn());
    // Inside the app: the bridge's open-url action with the in-app mark.
    ASSERT_EQ(Native().CountOf(ARDEO::OPEN_URL), 1);
    // The parameter is the address, the separator "|||" and the mark 1, joined into one string.
    EXPECT_EQ(Native().LastParam(ARDEO::OPEN_URL), Common::GetString("10029") + "|||1");

    // Outside the domestic edition the same entry goes to the consent scene at its settings page.
    HomeView::OpenConsentPage();
    Frames(2);
    EXPECT_EQ(ActiveScene(), "GDPR");
    // The consent scene reads what to show from statics, so the page number and both flags have to
    // be set along with the scene change.
    EXPECT_EQ(Gdpr::pageNum, 3);
    EXPECT_TRUE(Gdpr::StartGame);
    EXPECT_TRUE(Gdpr::GDPR_YK);
}

TEST_F(HomeViewTest, ASocialLinkOpensItsAddressOutsideTheAppAndAnUnknownOneNothing) {
    HomeView* home = Open();
    ASSERT_NE(home, nullptr);
    Native().ClearCalls();
    // The link row is hidden in this edition, even with the panel open; the test's click reaches
    // the node all the same.
    Click(std::string(kHome) + "SettingCon/Url/Website");
    ASSERT_EQ(Native().CountOf(ARDEO::OPEN_URL), 1);
    // The address goes out alone, without the "|||1" that the privacy page adds, and so opens
    // outside the app.
    EXPECT_EQ(Native().LastParam(ARDEO::OPEN_URL), *Define::Url().Find("Website"));
    // The name is the key into Define::Url. Without an entry no call is made, so the count stays
    // at 1.
    home->OnOpenUrl("Newsletter");
    EXPECT_EQ(Native().CountOf(ARDEO::OPEN_URL), 1);
}

// The store's answer comes later through a delegate. The test first checks that the tap has set it
// and then calls it in the store's place.
TEST_F(HomeViewTest, RestoreAsksTheStoreAndARestoredBundleHidesTheStoreEntries) {
    ASSERT_NE(Open(), nullptr);
    Click(std::string(kHome) + "SettingCon/Up/Restore");
    EXPECT_TRUE(IapManager::restoreAction);
    ASSERT_TRUE(IapManager::restoreFinishDelegate) << "the store was not asked";

    // A restore that finds the bundle grants it; the screen hears of it and hides the store entries.
    Ui(std::string(kHome) + "Gift")->gameObject()->SetActive(true);
    Ui(std::string(kHome) + "NoAds")->gameObject()->SetActive(true);
    bus.clear();
    IapManager::restoreFinishDelegate("snoopwellbundle499", IapManager::IapResult::Success);
    // Searched for rather than compared as a whole list, since the grant may send other messages
    // as well.
    EXPECT_NE(std::find(bus.begin(), bus.end(), "On_PAI_SUCCESS"), bus.end());
    EXPECT_TRUE(UserData::Single().CheckGiftPackageBought());
    EXPECT_FALSE(Shown(std::string(kHome) + "Gift"));
    EXPECT_FALSE(Shown(std::string(kHome) + "NoAds"));
}

TEST_F(HomeViewTest, EntriesCloseTheHomeScreenAndOpenTheirScreensByClass) {
    // At 1006 the dress entry is unlocked, so its button is there to be tapped.
    Levels(1006, 1006);
    struct Case {
        const char* entry;
        // A function and not a value, because the window can be looked up only after the tap has
        // opened it.
        std::function<bool()> opened;
    };
    const Case cases[] = {
        {"Level", [] { return UIManager::GetWindow<LevelView>() != nullptr; }},
        {"Gift", [] { return UIManager::GetWindow<ShopView>() != nullptr; }},
        {"DressButton", [] { return UIManager::GetWindow<NewDressUpView>() != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        ASSERT_NE(Open(), nullptr);
        bus.clear();
        Click(std::string(kHome) + c.entry);
        Frames(1);
        EXPECT_EQ(Home(), nullptr);
        EXPECT_TRUE(c.opened());
        EXPECT_NE(std::find(bus.begin(), bus.end(), "HOME_CROSS 0 false"), bus.end())
            << "closing marks the home slot";
        // Closes the opened screen too, so that the next case cannot find a window left by this
        // one.
        UIManager::CloseAllWindows(true);
        Frames(1);
    }
}

TEST_F(HomeViewTest, TheFurnishingGuideShowsUntilTheEntryIsTapped) {
    // The furnishing entry appears at 1006, and its guide is a child of that button.
    Levels(1006, 1006);
    UserData::Single().SetGuideActive(true);
    ASSERT_NE(Open(), nullptr);
    const std::string guide = std::string(kHome) + "DecorationButton/Guid";
    EXPECT_TRUE(Shown(guide));
    Click(std::string(kHome) + "DecorationButton");
    EXPECT_FALSE(UserData::Single().GuideActive());
    EXPECT_FALSE(Shown(guide));
    // The entry leaves the home screen open, so Home() is still valid here. Init runs the set-up
    // again, and the guide must stay hidden because the tap cleared the stored flag.
    Home()->Init({});
    EXPECT_FALSE(Shown(guide)) << "the guide does not come back";
}

TEST_F(HomeViewTest, CrossPromotionSlotsFollowTheHomeScreenAndItsPanel) {
    // This component writes the slot messages into crossState. It has to exist before the home
    // screen opens, or the first messages would go unrecorded.
    engine::GameObject::New("Persistence")->AddComponent<Persistence>();
    ASSERT_NE(Open(), nullptr);
    Click(std::string(kHome) + "LeftUp/Setting");
    // The record is the inverse of the message: false stores 1 for a hidden slot, true stores 0
    // for a shown one.
    EXPECT_EQ(Persistence::crossState[HomeView::kSettingSlot], 1);
    // Another screen's slot is recorded while the home screen is told of it.
    MsgHandle::Instance().Dispatcher(Define::Msg::HOME_CROSS, 3, false);
    EXPECT_EQ(Persistence::crossState[3], 1);
    UIManager::CloseWindow<HomeView>(true);
    EXPECT_EQ(Persistence::crossState[HomeView::kHomeSlot], 1);
    // The window was closed with its settings panel still open, so closing has to release the
    // panel's slot as well as mark the home slot.
    EXPECT_EQ(Persistence::crossState[HomeView::kSettingSlot], 0);
    Frames(1);
    // With the home screen gone the record still follows.
    MsgHandle::Instance().Dispatcher(Define::Msg::HOME_CROSS, 3, true);
    EXPECT_EQ(Persistence::crossState[3], 0);
}

// The same home screen with the stamina rule on. Tests set CooldownManager's count and elapsed
// time directly instead of playing levels or waiting.
class HomeViewStaminaTest : public HomeViewTest {
protected:
    void SetUp() override {
        HomeViewTest::SetUp();
        // Set after the base set-up, so that the reset of this static to 0 cannot undo it.
        UserData::stamina_cooldown = 1;
        Levels(1003, 1003);
    }
    static std::string Count() { return TextAt(std::string(kHome) + "StaminaNode/StaminaCount"); }
    static std::string Cooldown() { return TextAt(std::string(kHome) + "StaminaNode/StaminaCooldown"); }
    // The bar's fill as a share from 0 to 1: 0/4 gives 0 and 4/4 gives 1.
    static float Fill() {
        return Ui(std::string(kHome) + "StaminaNode/BG/Frame")
            ->gameObject()
            ->GetComponent<engine::Image>()
            ->FillAmount();
    }
};

TEST_F(HomeViewStaminaTest, WithoutStaminaPlayWaitsForARefillVideo) {
    CooldownManager::CurrentStaminaCount = 0;
    // Elapsed time, not time left. The text fits a refill of 120 s with the elapsed part cut to
    // whole seconds: 5.9 counts as 5, and 120 - 5 = 115 s reads 01:55.
    CooldownManager::CurrentAddTime = 5.9f;
    HomeView* home = Open();
    ASSERT_NE(home, nullptr);
    const std::string h = kHome;
    EXPECT_TRUE(Shown(h + "StaminaNode"));
    EXPECT_FALSE(Shown(h + "Start"));
    EXPECT_TRUE(Shown(h + "SupplementStaminaButton"));
    EXPECT_EQ(Count(), "0/4");
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    EXPECT_EQ(Cooldown(), "01:55");
    // Half the screen height is 2340 / 2 = 1170. The text has to lie more than 100 units above
    // that, so that none of it peeks in at the top.
    EXPECT_GT(Ui(h + "LevelTex")->LocalPosition().y - 100, 2340 / 2) << "the level text leaves the screen";

    Click(h + "ClickArea");
    Frames(2);
    EXPECT_NE(ActiveScene(), "GameScene") << "no stamina, no level";

    adverttest::ScriptVideo(Native(), {54, 53, 55});
    Click(h + "SupplementStaminaButton");
    // Tapped again while the first video is still running: the tap only brings the toast and does
    // not ask for a second video.
    Click(h + "SupplementStaminaButton");
    EXPECT_EQ(adverttest::Toasts(), std::vector<std::string>{"Click too often, please try again later!"});
    Frames(5);
    // One finished video fills the stamina to the maximum, not by a single point.
    EXPECT_EQ(CooldownManager::CurrentStaminaCount, Define::Stamina_Max);
    EXPECT_EQ(Count(), "4/4");
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_EQ(Cooldown(), "FULL");
    EXPECT_TRUE(Shown(h + "Start"));
    EXPECT_FALSE(Shown(h + "SupplementStaminaButton"));
    // IsClick has to be false again once the video is over, finished or not; the next test checks
    // the unfinished case.
    EXPECT_FALSE(home->IsClick);
}

TEST_F(HomeViewStaminaTest, AnUnfinishedVideoLeavesStaminaAndTheCountdownRuns) {
    CooldownManager::CurrentStaminaCount = 0;
    ASSERT_NE(Open(), nullptr);
    // The script lacks the 53 that the finished run above contains. Without it there is no refill,
    // only the toast.
    adverttest::ScriptVideo(Native(), {54, 55});
    Click(std::string(kHome) + "SupplementStaminaButton");
    Frames(5);
    EXPECT_EQ(CooldownManager::CurrentStaminaCount, 0);
    EXPECT_EQ(adverttest::Toasts(), std::vector<std::string>{"The video is not finished playing."});
    EXPECT_FALSE(Home()->IsClick);

    CooldownManager::CurrentStaminaCount = 3;
    // 60.2 s elapsed counts as 60, and 120 - 60 = 60 s left reads 01:00.
    CooldownManager::CurrentAddTime = 60.2f;
    Frames(1);
    EXPECT_EQ(Cooldown(), "01:00") << "the countdown follows every frame";
}

// The popup needs both the rule and the request. The second and third cases each take one of them
// away.
TEST_F(HomeViewStaminaTest, TheStaminaPopupOpensWithTheHomeScreenOnlyWhenAskedAndWithTheRuleOn) {
    struct Case {
        int rule;
        bool ask, popup;
    };
    for (const Case& c : {Case{1, true, true}, Case{1, false, false}, Case{0, true, false}}) {
        SCOPED_TRACE(std::to_string(c.rule) + (c.ask ? " asked" : " not asked"));
        // Overrides the fixture's setting for each case, and has to be set before Open(), where
        // the screen reads it.
        UserData::stamina_cooldown = c.rule;
        CooldownManager::CurrentStaminaCount = 0;
        CooldownManager::NeedShowSupplementTip = c.ask;
        ASSERT_NE(Open(), nullptr);
        EXPECT_EQ(UIManager::GetWindow<StaminaTipView>() != nullptr, c.popup);
        EXPECT_EQ(Shown(std::string(kHome) + "StaminaNode"), c.rule == 1);
        if (c.rule == 0) {
            EXPECT_TRUE(Shown(std::string(kHome) + "Start")) << "without the rule play is always there";
        }
        // Destroys the popup along with the home screen. Left open, it would make the next case,
        // which expects none, fail.
        UIManager::CloseAllWindows(true);
        Frames(1);
    }
}

}  // namespace
