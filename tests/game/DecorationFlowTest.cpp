// Furnishing on the shipped home scene: a piece bought with coins is paid at once, revealed on its floor
// and counted on the bar while the sale buttons come back refilled; the last piece of a floor ends with
// confetti, the floor's outfit and its reward screen, whose button opens the next floor's door.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "MiniFramework/UIManager.h"
#include "data/PlayerDecorationInfo.h"
#include "data/RoomInfo.h"
#include "data/UserData.h"
#include "data/tables/RoomTemplate.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"
#include "game/ScreenProbe.h"
#include "screens/DecorationChangeSkinView.h"
#include "screens/DecorationItem.h"
#include "screens/DecorationView.h"
#include "screens/DressSceneController.h"
#include "screens/Furniture.h"
#include "support/ScreenRect.h"

namespace {

using screenprobe::Shot;

// Ends with a slash so that paths inside the screen can be appended directly.
constexpr const char* kScreen = "UiRoot/DecorationView(Clone)/";

// Slots count from 0, as in CurrentSaleFurnitureInfoList, but the scene's objects count from 1:
// Item(0) is the path of DecorationItem1.
std::string Item(int slot) {
    return std::string(kScreen) + "Con/UiNode/ButtonNode/DecorationItem" + std::to_string(slot + 1);
}

class DecorationFlow : public gametest::GameTest {
protected:
    // The progress is written before any scene loads, so the screens that IntoFurnishing brings up
    // find it already in place.
    void SetUp() override {
        GameTest::SetUp();
        engine::Screen::SetResolution(1080, 2340);
        UserData& user = UserData::Single();
        user.SetMaxUnlockLevel(1010);
        user.SetCurrLevel(1010);
        user.UnlockedFloor(1);
    }
    // From the home screen into furnishing, as the player taps it.
    DecorationView* IntoFurnishing() {
        // Returns null when the scene, the button or the tap fails; the tests assert on the result
        // and print ErrorText.
        if (!LoadScene("DressScene")) return nullptr;
        // The home screen needs time to appear, so the tap waits up to 10 seconds for an active
        // button.
        const bool home = RunUntil(
            [] {
                engine::GameObject* go = engine::GameObject::Find("UiRoot/HomeView(Clone)/DecorationButton");
                return go && go->ActiveInHierarchy();
            },
            10);
        if (!home || !Tap("UiRoot/HomeView(Clone)/DecorationButton")) return nullptr;
        // Lets the furnishing screen finish coming in before a test taps its cards.
        Seconds(1.5f);
        return UIManager::GetWindow<DecorationView>();
    }
    // Searches floor by floor, counting from 1, and includes inactive objects, since a piece may
    // sit under a part of the house that is hidden. Returns null if there is no house or no such
    // piece.
    static Furniture* Piece(int id) {
        DressSceneController* house = DressSceneController::Instanse();
        if (!house) return nullptr;
        for (int f = 1; f <= house->FloorCount(); ++f)
            for (Furniture* piece : house->Floor(f)->gameObject()->GetComponentsInChildren<Furniture>(true))
                if (piece->FurnitureId == id) return piece;
        return nullptr;
    }
    // A missing object or text comes back as a message with its path, so a failed comparison says
    // what was not found instead of crashing.
    static std::string Text(const std::string& path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "<no text at " + path + ">";
    }
    // Gives the live record, not a copy: what a test writes to its sale slots is what the screen
    // will sell. The floor number must exist, as the pointer is not checked.
    static RoomInfo& Floor(int n) { return *UserData::Single().GetRoomInfoByFloorNum(n); }
};

TEST_F(DecorationFlow, ACoinPurchasePaysAtOnceRevealsThePieceAndRefillsItsSlot) {
    UserData::Single().SetGold(5000);
    DecorationView* view = IntoFurnishing();
    ASSERT_NE(view, nullptr) << ErrorText();
    // The rest of the test counts on slot 0 offering piece 1.
    ASSERT_EQ(Floor(1).CurrentSaleFurnitureInfoList[0].Id, 1);
    Furniture* coat = Piece(1);
    ASSERT_NE(coat, nullptr) << "the coat stand stands on floor 1";
    // A piece that is not owned already stands in the scene at scale 0; the reveal brings it to 1.
    EXPECT_EQ(coat->transform()->LocalScale().x, 0.0f) << "not owned yet";
    EXPECT_EQ(Text(std::string(kScreen) + "Con/UiNode/ProgressNode/Progress/Text"), "0/6");
    {
        Shot before("decoration-before");
        ASSERT_TRUE(before.Draw());
        EXPECT_NE(before.Save(), "(not written)");
    }

    // The piece costs 150, so 5000 coins become 4850. The amount is read from the preference
    // store, which shows that the payment was saved and not just changed in memory.
    ASSERT_TRUE(Tap(Item(0))) << TapError();
    // Paid and stored in the same frame as the tap.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(UserData::KeyName(UserData::KEY::Gold)), 4850);
    EXPECT_TRUE(UserData::Single().CheckIsOwnFurniture(1, 1));
    EXPECT_TRUE(DressSceneController::IsShowingEffect);
    // The flag is up for as long as the reveal runs. The scale, the count and the new card are
    // checked only once it drops.
    ASSERT_TRUE(RunUntil([] { return !DressSceneController::IsShowingEffect; }, 6)) << ErrorText();

    EXPECT_FLOAT_EQ(coat->transform()->LocalScale().x, 1.0f);
    EXPECT_EQ(Text(std::string(kScreen) + "Con/UiNode/ProgressNode/Progress/Text"), "1/6");
    EXPECT_FLOAT_EQ(view->BarImg->FillAmount(), 1.0f / 6.0f);
    const int refill = Floor(1).CurrentSaleFurnitureInfoList[0].Id;
    // The slot must offer another piece: 1 would be the one just bought, and 0 marks a sold-out
    // slot.
    EXPECT_NE(refill, 1);
    EXPECT_NE(refill, 0);
    auto* item = engine::GameObject::Find(Item(0))->GetComponent<DecorationItem>();
    // Addresses are compared, not contents: the card must point at the list's own entry, or later
    // changes to the slot would not reach it.
    EXPECT_EQ(item->Info, &Floor(1).CurrentSaleFurnitureInfoList[0]);
    EXPECT_EQ(engine::GameObject::Find(Item(0))->transform()->LocalScale().x, 1.0f);
    Shot after("decoration-after");
    ASSERT_TRUE(after.Draw());
    // The panel is back where it rests, with its three cards on screen.
    for (int slot = 0; slot < 3; ++slot) {
        auto box = enginetest::ScreenRect(engine::GameObject::Find(Item(slot))->transform());
        ASSERT_TRUE(box) << slot;
        EXPECT_GE(box->x, 0) << slot << " " << after.Save();
        EXPECT_LE(box->XMax(), 1080) << slot;
        EXPECT_GE(box->y, 0) << slot;
    }
    EXPECT_NE(after.Save(), "(not written)");
}

// Pieces 1 to 5 are given directly, which leaves piece 6 as the last of floor 1 and the only one
// bought by a tap.
TEST_F(DecorationFlow, TheLastPieceOfAFloorEndsWithItsOutfitAndOpensTheNextFloor) {
    int skin = 0;
    for (int piece : {1, 2, 3, 4, 5}) UserData::Single().AddDecoration(piece, skin);
    RoomInfo& hall = Floor(1);
    // A negative index means that no slot can offer the piece.
    const int slot = hall.GetChangeShowFurnitureIndex(6);
    ASSERT_GE(slot, 0);
    // Puts piece 6 on sale for coins in that slot, so the tap buys it whatever the slot offered
    // before. This comes before the screen opens, so its cards are built from it.
    hall.CurrentSaleFurnitureInfoList[slot].SetData(6, DecorationItem::kBuyForCoins);
    UserData::Single().SetGold(1000);
    DecorationView* view = IntoFurnishing();
    ASSERT_NE(view, nullptr) << ErrorText();
    // The outfit is taken from the room table, so the test follows the table if the reward
    // changes.
    const int outfit = std::atoi(RoomTemplate::Tem("1")->Bonus.c_str());

    ASSERT_TRUE(Tap(Item(slot))) << TapError();
    EXPECT_NE(engine::PlayerPrefs::GetString("NewDressInfoJson")
                  .find("\"EquipDressIndex\":" + std::to_string(outfit)),
              std::string::npos)
        << "the floor's outfit is stored and worn";
    // The data moves on to floor 2 with the purchase itself, while the screen still has the reveal
    // and the reward to play.
    EXPECT_EQ(UserData::Single().GetCurrentFloorNum(), 2);
    // The reveal's end: the progress goes and the confetti plays.
    ASSERT_TRUE(RunUntil([view] { return !view->ProgressNode->gameObject()->ActiveSelf(); }, 4))
        << ErrorText();
    // Gives the papers time to spread before the picture is taken.
    Seconds(0.3f);
    EXPECT_TRUE(view->EffectObj->IsPlaying());
    {
        Shot confetti("decoration-confetti");
        ASSERT_TRUE(confetti.Draw());
        // Its violet papers, a colour the hall has nowhere, fill the top of the screen.
        const engine::Rect top(0, 1600, 1080, 740);
        // The rect covers y 1600 to 2340, the top 740 pixels. The tolerance of 40 lets blended
        // papers count as well.
        EXPECT_GT(confetti.Near(top, engine::Color32(191, 115, 242, 255), 40), 200) << confetti.Save();
        EXPECT_NE(confetti.Save(), "(not written)");
    }
    ASSERT_TRUE(RunUntil([] { return UIManager::IsActiveWindow<DecorationChangeSkinView>(); }, 4))
        << ErrorText();
    // The effect is still on while the reward screen waits for its button; it ends only after the
    // tap below.
    EXPECT_TRUE(DressSceneController::IsShowingEffect);

    ASSERT_TRUE(Tap("UiRoot/DecorationChangeSkinView(Clone)/btns/Change")) << TapError();
    DressSceneController* house = DressSceneController::Instanse();
    ASSERT_NE(house, nullptr);
    ASSERT_TRUE(RunUntil([] { return !DressSceneController::IsShowingEffect; }, 6)) << ErrorText();
    EXPECT_EQ(house->CurrentFloorNumber(), 2);
    EXPECT_FALSE(house->Floor(2)->Find("DoorNode/LockNode")->gameObject()->ActiveInHierarchy());
    // The window is asked for again instead of using view, which may not be the one on screen
    // after the reward.
    DecorationView* next = UIManager::GetWindow<DecorationView>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(Text(std::string(kScreen) + "Con/UiNode/ProgressNode/Progress/Text"), "0/6");
    EXPECT_EQ(engine::GameObject::Find(Item(0))->GetComponent<DecorationItem>()->Info,
              &Floor(2).CurrentSaleFurnitureInfoList[0]);
}

// Five floors of six pieces make 30, so owning 1 to 29 leaves piece 30 as the last one of floor 5.
TEST_F(DecorationFlow, TheLastPieceOfTheFifthFloorEndsWithItsOutfitAndLeavesTheHouseFurnished) {
    // Every piece but the very last one, floor after floor, as purchases own them.
    int skin = 0;
    for (int piece = 1; piece <= 29; ++piece) UserData::Single().AddDecoration(piece, skin);
    ASSERT_EQ(UserData::Single().GetCurrentFloorNum(), 5);
    RoomInfo& top = Floor(5);
    const int slot = top.GetChangeShowFurnitureIndex(30);
    ASSERT_GE(slot, 0);
    top.CurrentSaleFurnitureInfoList[slot].SetData(30, DecorationItem::kBuyForCoins);
    UserData::Single().SetGold(5000);
    DecorationView* view = IntoFurnishing();
    ASSERT_NE(view, nullptr) << ErrorText();
    const int outfit = std::atoi(RoomTemplate::Tem("5")->Bonus.c_str());

    ASSERT_TRUE(Tap(Item(slot))) << TapError();
    EXPECT_NE(engine::PlayerPrefs::GetString("NewDressInfoJson")
                  .find("\"EquipDressIndex\":" + std::to_string(outfit)),
              std::string::npos)
        << "the fifth floor's outfit is stored and worn";
    // There is no sixth floor to move to, so the number must not run past 5.
    EXPECT_EQ(UserData::Single().GetCurrentFloorNum(), 5) << "the last floor stays current";
    // The limit is longer than on the first floor because this one wait covers the reveal and the
    // confetti together.
    ASSERT_TRUE(RunUntil([] { return UIManager::IsActiveWindow<DecorationChangeSkinView>(); }, 8))
        << ErrorText();
    ASSERT_TRUE(Tap("UiRoot/DecorationChangeSkinView(Clone)/btns/Change")) << TapError();
    ASSERT_TRUE(RunUntil([] { return !DressSceneController::IsShowingEffect; }, 6)) << ErrorText();

    // The furnishing screen comes back on the full floor: everything sold out, nothing left to buy.
    DressSceneController* house = DressSceneController::Instanse();
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->CurrentFloorNumber(), 5);
    ASSERT_NE(UIManager::GetWindow<DecorationView>(), nullptr);
    EXPECT_EQ(Text(std::string(kScreen) + "Con/UiNode/ProgressNode/Progress/Text"), "6/6");
    // Id 0 marks a slot with nothing left to sell, and with all six pieces owned each slot must
    // show it.
    for (const FurnitureInfo& sale : Floor(5).CurrentSaleFurnitureInfoList) EXPECT_EQ(sale.Id, 0);
    const int gold = UserData::Single().Gold();
    // The tap itself must land, so the unchanged gold shows that the purchase was refused and not
    // that the button was missed.
    ASSERT_TRUE(Tap(Item(0))) << TapError();
    EXPECT_EQ(UserData::Single().Gold(), gold) << "a sold-out slot takes nothing";
    for (int piece = 1; piece <= 30; ++piece)
        EXPECT_TRUE(UserData::Single().CheckIsOwnFurniture(piece)) << piece;
}

TEST_F(DecorationFlow, EveryTextOfTheScreenReadsInEveryLanguage) {
    // After a level, with one slot sold out: the next-level button and the sold-out mark are shown.
    Floor(1).CurrentSaleFurnitureInfoList[2].SetData(0, DecorationItem::kBuyForCoins);
    // 100 coins are less than the 150 of the first piece, so a price the player cannot pay is on
    // screen too.
    UserData::Single().SetGold(100);
    DecorationView* view = IntoFurnishing();
    ASSERT_NE(view, nullptr) << ErrorText();
    // The screen was first opened from home, without this flag. It is closed and opened again so
    // that it is set up as after a level.
    DressSceneController::IsFromGameScene = true;
    UIManager::CloseWindow<DecorationView>(true);
    Frames(1);
    view = UIManager::OpenWindow<DecorationView>();
    ASSERT_NE(view, nullptr);
    view->RefreshFloor();
    Frames(2);
    for (const char* language : screenprobe::kLanguages) {
        SCOPED_TRACE(language);
        // Switches the screen's texts to the language and returns them; the frame that follows
        // lets the change take effect before the picture is drawn.
        const std::vector<engine::Text*> texts = screenprobe::InLanguage(view->gameObject(), language);
        Frames(1);
        Shot shot(std::string("decoration-") + language);
        ASSERT_TRUE(shot.Draw());
        // The floor labels, the count, three prices (one short of coins) and the two words.
        EXPECT_GE(texts.size(), 7u);
        screenprobe::ExpectReadable(shot, texts);
    }
}

}  // namespace
