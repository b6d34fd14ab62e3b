// The wardrobe on the shipped home scene, tapped as a player taps it: in from the home screen, an outfit
// put on, one bought (the balance and the outfit stored at once, too few coins taking nothing), one
// unlocked by a video only when the video pays, the hints of the outfits won elsewhere, and back home.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "MiniFramework/UIManager.h"
#include "data/UserData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"
#include "native/NativeAction.h"
#include "screens/HomeView.h"
#include "screens/NewDressUpView.h"
#include "support/AdvertScript.h"

namespace {

// Both prefixes end in a slash, so a child's name or path is appended as it is to make the full
// path that Find and Tap take.
constexpr const char* kHome = "UiRoot/HomeView(Clone)/";
constexpr const char* kWardrobe = "UiRoot/NewDressUpView(Clone)/";

// A cell's object is named by its outfit index, so Cell(5, "BG") ends in "Content/5/BG". The part
// may itself be a path, as in "BuyNode/Coin".
std::string Cell(int index, const char* part) {
    return std::string(kWardrobe) + "DressNode/DressTypeScrollView/Viewport/Content/" +
           std::to_string(index) + "/" + part;
}

// An object that is not found and one that is there but inactive, itself or through a parent, both
// count as not shown.
bool Shown(const std::string& path) {
    engine::GameObject* go = engine::GameObject::Find(path);
    return go && go->ActiveInHierarchy();
}

// The outfit record as the store holds it now, not as the game's memory does.
struct StoredOutfits {
    std::vector<int> owned;
    int worn = 0;
};
StoredOutfits Stored() {
    StoredOutfits out;
    // With exceptions turned off, text that does not parse gives a discarded value instead of a
    // throw. It is not an object, so an empty or broken record reads as nothing owned and outfit 0
    // worn.
    const auto record =
        nlohmann::json::parse(engine::PlayerPrefs::GetString("NewDressInfoJson"), nullptr, false);
    if (record.is_object()) {
        out.owned = record.value("BoughtDressList", std::vector<int>{});
        out.worn = record.value("EquipDressIndex", 0);
    }
    return out;
}
bool StoredOwns(int index) {
    // Kept in a named vector because every call of Stored() builds a new one, and begin and end
    // must come from the same vector.
    const std::vector<int> owned = Stored().owned;
    return std::find(owned.begin(), owned.end(), index) != owned.end();
}

class WardrobeFlow : public gametest::GameTest {
protected:
    // The base set-up runs first, and the player's levels are set before a test loads the home
    // scene.
    void SetUp() override {
        GameTest::SetUp();
        engine::Screen::SetResolution(1080, 2340);
        UserData& user = UserData::Single();
        user.SetMaxUnlockLevel(1006);
        user.SetCurrLevel(1006);
    }
    // From the home screen into the wardrobe, as the player taps it.
    ::testing::AssertionResult IntoWardrobe() {
        // Each step returns its own failure text, so the ASSERT_TRUE in a test stops there and
        // tells which step broke.
        if (!LoadScene("DressScene")) return ::testing::AssertionFailure() << "no home scene";
        if (!RunUntil([] { return Shown(std::string(kHome) + "DressButton"); }, 10))
            return ::testing::AssertionFailure() << "no wardrobe entry on the home screen\n" << ErrorText();
        if (!Tap(std::string(kHome) + "DressButton")) return ::testing::AssertionFailure() << TapError();
        Frames(2);
        NewDressUpView* view = UIManager::GetWindow<NewDressUpView>();
        if (!view || !view->IsActive) return ::testing::AssertionFailure() << "no wardrobe\n" << ErrorText();
        // The wardrobe takes the home screen's place: the home window must be gone, not merely
        // covered.
        if (UIManager::GetWindow<HomeView>())
            return ::testing::AssertionFailure() << "the home screen stayed";
        return ::testing::AssertionSuccess();
    }
    // A missing or hidden counter gives a text that no amount can equal, so a failed comparison
    // names the cause.
    static std::string Coins() {
        engine::GameObject* go = engine::GameObject::Find("UiRoot/GoldView(Clone)/con/Text");
        auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
        return text && go->ActiveInHierarchy() ? text->text() : "<no counter>";
    }
};

TEST_F(WardrobeFlow, FromTheHomeScreenAnOwnedOutfitIsPutOnAndStoredAndCloseLeadsHome) {
    UserData& user = UserData::Single();
    // Owned and stored before the scene loads, so the tap on the cell has only to put the outfit
    // on.
    user.AddBoughtDress(5);
    user.SaveNewDressInfo();
    ASSERT_TRUE(IntoWardrobe());
    ASSERT_TRUE(Tap(Cell(5, "BG"))) << TapError();
    Frames(1);
    EXPECT_EQ(Stored().worn, 5);
    EXPECT_TRUE(Shown(Cell(5, "Select")));
    // Outfit 1 is the one worn at the start, so its mark must go when outfit 5 takes over.
    EXPECT_FALSE(Shown(Cell(1, "Select")));

    ASSERT_TRUE(Tap(std::string(kWardrobe) + "DressNode/CloseBtn")) << TapError();
    Frames(2);
    EXPECT_EQ(UIManager::GetWindow<NewDressUpView>(), nullptr);
    ASSERT_NE(UIManager::GetWindow<HomeView>(), nullptr);
    EXPECT_TRUE(Shown(std::string(kHome) + "DressButton"));
    EXPECT_EQ(Stored().worn, 5) << "closing keeps her outfit";
}

TEST_F(WardrobeFlow, ABuyPaysAndOwnsAtOnceAndTooFewCoinsTakeNothing) {
    // Enough for one purchase but not two: outfit 6 costs 500, which leaves 100, too little for
    // outfit 7.
    UserData::Single().SetGold(600);
    ASSERT_TRUE(IntoWardrobe());
    EXPECT_EQ(Coins(), "600");
    ASSERT_TRUE(Tap(Cell(6, "BuyNode"))) << TapError();
    // Stored in the same tap, before any frame could save it.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Gold"), 100);
    EXPECT_TRUE(StoredOwns(6));
    EXPECT_EQ(Stored().worn, 6);
    // The store is checked straight after the tap, but the counter on screen is given two frames
    // to follow.
    Frames(2);
    EXPECT_EQ(Coins(), "100");

    ASSERT_TRUE(Tap(Cell(7, "BuyNode"))) << TapError();
    Frames(1);
    // The whole list is compared, so a second toast would fail here as well.
    EXPECT_EQ(adverttest::Toasts(), std::vector<std::string>{"Not Enough Money"});
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Gold"), 100);
    EXPECT_FALSE(StoredOwns(7));
    EXPECT_EQ(Stored().worn, 6);
    EXPECT_TRUE(Shown(Cell(7, "BuyNode/Coin")));
}

TEST_F(WardrobeFlow, AVideoOutfitIsOwnedOnlyAfterAVideoWatchedToItsEnd) {
    engine::ScriptedNativeLibrary& native = ScriptNative();
    ASSERT_TRUE(IntoWardrobe());
    // The video's events are scripted before the tap that starts it. This run closes without the
    // reward event, so nothing may be unlocked.
    adverttest::ScriptVideo(native, {ARDEO::REWARDED_VIDEO_START, ARDEO::REWARDED_VIDEO_CLOSE});
    ASSERT_TRUE(Tap(Cell(4, "BuyNode"))) << TapError();
    Frames(5);
    EXPECT_EQ(adverttest::Toasts(), std::vector<std::string>{"The video is not finished playing."});
    EXPECT_FALSE(StoredOwns(4));
    EXPECT_TRUE(Shown(Cell(4, "BuyNode/Video")));

    Seconds(2);  // the toast rises away
    adverttest::ScriptVideo(
        native, {ARDEO::REWARDED_VIDEO_START, ARDEO::REWARDED_VIDEO_REWARD, ARDEO::REWARDED_VIDEO_CLOSE});
    ASSERT_TRUE(Tap(Cell(4, "BuyNode"))) << TapError();
    Frames(5);
    EXPECT_TRUE(StoredOwns(4));
    EXPECT_EQ(Stored().worn, 4);
    EXPECT_FALSE(Shown(Cell(4, "BuyNode")));
    EXPECT_TRUE(Shown(Cell(4, "Select")));
}

TEST_F(WardrobeFlow, OutfitsWonElsewhereTellWhereAndSideStoryOnesShowOnlyOnceWon) {
    ASSERT_TRUE(IntoWardrobe());
    // The lookup itself must find nothing, which asks more than a hidden cell would.
    EXPECT_FALSE(engine::GameObject::Find(Cell(17, "BG"))) << "not won yet";
    ASSERT_TRUE(Tap(Cell(14, "FurnitureNode"))) << TapError();
    Frames(1);
    EXPECT_EQ(adverttest::Toasts(), std::vector<std::string>{"Claim it in your base"});
    EXPECT_FALSE(StoredOwns(14));
    // The tap gave only the hint: she still wears outfit 1, as at the start.
    EXPECT_EQ(Stored().worn, 1);
}

}  // namespace
