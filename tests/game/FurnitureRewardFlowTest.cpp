// The furniture reward on the shipped content: a level that brings furniture ends with the delivery car,
// whose video grants the piece and takes the player into the home scene, where the piece is revealed;
// and the car and the floor outfit reward drawn off screen in every language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MiniFramework/UIManager.h"
#include "data/Common.h"
#include "data/PlayerDecorationInfo.h"
#include "data/UserData.h"
#include "data/tables/DressUpItemTemplate.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/DesktopPanels.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"
#include "game/LevelStart.h"
#include "game/ScreenProbe.h"
#include "screens/ChangeFurnitureView.h"
#include "screens/DecorationChangeSkinView.h"
#include "screens/DecorationView.h"
#include "screens/DressSceneController.h"
#include "screens/ResultBView.h"
#include "support/AdvertScript.h"

namespace {

using engine::Color32;
using screenprobe::InEveryLanguage;
using screenprobe::On;
using screenprobe::Shot;

constexpr const char* kCar = "UiRoot/ChangeFurnitureView(Clone)/";
// The van's paint and the coin's gold, as drawn.
constexpr Color32 kVanBlue(79, 163, 199, 255);
constexpr Color32 kCoinGold(242, 193, 78, 255);

// The native replies of a rewarded video watched to its end.
const std::vector<int> kWatched = {ARDEO::REWARDED_VIDEO_START, ARDEO::REWARDED_VIDEO_REWARD,
                                   ARDEO::REWARDED_VIDEO_CLOSE};

class FurnitureRewardFlow : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Screen::SetResolution(1080, 2340);
    }
    // Answers the level's choices from the first, then waits for its end.
    void Play(const std::vector<int>& answers) {
        int shown = 0;
        for (int answer : answers) {
            ASSERT_TRUE(ReachChoice(++shown)) << "choice " << shown << " never came\n" << ErrorText();
            Frames(2);
            ASSERT_TRUE(RunUntil([] { return engine::Time::TimeScale() == 1.0f; }, 30));
            ASSERT_TRUE(TapAnswer(answer)) << TapError();
        }
        ASSERT_TRUE(RunUntil([this] { return Count(Define::Msg::LEVEL_END) > 0; }, 90))
            << "the level never ended\n"
            << ErrorText();
    }
    static bool CarOffered() {
        ChangeFurnitureView* car = UIManager::GetWindow<ChangeFurnitureView>();
        return car && car->IsActive && !engine::GameObject::Find(engine::DesktopPanels::kAdvertName);
    }
};

TEST_F(FurnitureRewardFlow, ALevelThatBringsFurnitureEndsWithTheCarWhoseVideoGrantsThePieceAtHome) {
    engine::ScriptedNativeLibrary& native = ScriptNative();
    // Level 1005 brings furniture; the player's home is being furnished from its first floor.
    gametest::StandBefore(1005, -1);
    UserData::Single().UnlockedFloor(1);
    const int offered = UserData::Single().GetDecorationInfo().GetNextNotOwnFurnitureId();
    ASSERT_NE(offered, 0);
    ASSERT_TRUE(LoadScene("GameScene"));
    Play({1, 1});
    ASSERT_TRUE(RunUntil([] { return UIManager::IsActiveWindow<ResultBView>(); }, 5));
    ASSERT_TRUE(RunUntil(CarOffered, 5)) << "no furniture offer after the win\n" << ErrorText();
    EXPECT_EQ(UIManager::GetWindow<ChangeFurnitureView>()->RewardFurnitureId, offered);
    Seconds(1.2f);  // the car has stopped and the price is out

    adverttest::ScriptVideo(native, kWatched);
    ASSERT_TRUE(Tap(std::string(kCar) + "btns/Change")) << TapError();
    ASSERT_TRUE(RunUntil([] { return engine::SceneManager::GetActiveScene()->Name() == "DressScene"; }, 5))
        << ErrorText();
    EXPECT_TRUE(UserData::Single().CheckIsOwnFurniture(1, offered));
    EXPECT_EQ(DressSceneController::FurnitureId, offered);
    EXPECT_EQ(DressSceneController::CurrentIntoFloorNum, 1);
    EXPECT_EQ(DressSceneController::LastProgressCount, 0);
    EXPECT_EQ(DressSceneController::MaxProgressCount, 6);
    EXPECT_EQ(DressSceneController::SaleIndex, 0) << "a new home offers its first piece in the first slot";
    EXPECT_FALSE(DressSceneController::UnlockNext);

    if (!UIManager::CanOpen<DecorationView>()) return;  // the reveal needs the furnishing screen
    // Into furnishing on floor 1, the reveal holds input until it has played out.
    ASSERT_TRUE(RunUntil([] { return UIManager::IsActiveWindow<DecorationView>(); }, 4)) << ErrorText();
    EXPECT_TRUE(DressSceneController::IsShowingEffect);
    ASSERT_TRUE(RunUntil([] { return !DressSceneController::IsShowingEffect; }, 8))
        << "the reveal never ended\n"
        << ErrorText();
    EXPECT_TRUE(UIManager::IsActiveWindow<DecorationView>());
    ASSERT_NE(DressSceneController::Instanse(), nullptr);
    EXPECT_EQ(DressSceneController::Instanse()->CurrentFloorNumber(), 1);
}

TEST_F(FurnitureRewardFlow, ACarThatCompletesAFloorEndsWithItsOutfitAndOpensTheNextFloor) {
    engine::ScriptedNativeLibrary& native = ScriptNative();
    gametest::StandBefore(1005, -1);
    UserData::Single().UnlockedFloor(1);
    int skin = 0;
    for (int piece : {1, 2, 3, 4, 5}) UserData::Single().AddDecoration(piece, skin);
    ASSERT_TRUE(LoadScene("GameScene"));
    Play({1, 1});
    ASSERT_TRUE(RunUntil(CarOffered, 6)) << "no furniture offer after the win\n" << ErrorText();
    EXPECT_EQ(UIManager::GetWindow<ChangeFurnitureView>()->RewardFurnitureId, 6);
    Seconds(1.2f);
    adverttest::ScriptVideo(native, kWatched);
    ASSERT_TRUE(Tap(std::string(kCar) + "btns/Change")) << TapError();
    ASSERT_TRUE(RunUntil([] { return engine::SceneManager::GetActiveScene()->Name() == "DressScene"; }, 5))
        << ErrorText();
    EXPECT_TRUE(DressSceneController::UnlockNext);
    EXPECT_EQ(DressSceneController::SkinId, 14) << "floor 1's bonus outfit";
    EXPECT_EQ(UserData::Single().GetCurrentFloorNum(), 2);

    if (!UIManager::CanOpen<DecorationView>()) return;  // the reveal needs the furnishing screen
    ASSERT_TRUE(RunUntil([] { return UIManager::IsActiveWindow<DecorationChangeSkinView>(); }, 10))
        << "the floor's outfit reward never came\n"
        << ErrorText();
    EXPECT_TRUE(DressSceneController::IsShowingEffect);
    ASSERT_TRUE(Tap("UiRoot/DecorationChangeSkinView(Clone)/btns/Change")) << TapError();
    Frames(1);
    EXPECT_FALSE(UIManager::IsActiveWindow<DecorationChangeSkinView>());
    ASSERT_NE(DressSceneController::Instanse(), nullptr);
    EXPECT_EQ(DressSceneController::Instanse()->CurrentFloorNumber(), 2)
        << "the camera goes to the new floor";
    // The door opens, a fresh furnishing screen slides its buttons in and input is free again.
    ASSERT_TRUE(RunUntil([] { return !DressSceneController::IsShowingEffect; }, 6)) << ErrorText();
    EXPECT_TRUE(UIManager::IsActiveWindow<DecorationView>());
    engine::Transform* floor2 = DressSceneController::Instanse()->Floor(2);
    ASSERT_NE(floor2, nullptr);
    EXPECT_FALSE(floor2->Find("DoorNode/LockNode")->gameObject()->ActiveSelf());
}

TEST_F(FurnitureRewardFlow, TheCarAndTheOutfitRewardReadInEveryLanguage) {
    UserData::Single().SetMaxUnlockLevel(1005);
    UserData::Single().UnlockedFloor(1);
    ASSERT_TRUE(LoadScene("GameScene"));
    ASSERT_TRUE(ReachChoice(1)) << ErrorText();
    ChangeFurnitureView* car = UIManager::OpenWindow<ChangeFurnitureView>(-1, {1});
    ASSERT_NE(car, nullptr);
    Seconds(1.2f);
    engine::GameObject* root = car->gameObject();
    // Title, price, FREE, Get it and Lose it.
    InEveryLanguage(root, "car", 5u, [root](Shot& shot) {
        EXPECT_GT(shot.Near(On(root, "jiangpinqiche"), kVanBlue, 20), 20000) << "the van " << shot.Save();
        EXPECT_GT(shot.Near(On(root, "PriceNode/Coin"), kCoinGold, 30), 3000) << "the coin " << shot.Save();
    });
    UIManager::CloseWindow<ChangeFurnitureView>(true);

    const DressUpItemTemplate* outfit = DressUpItemTemplate::Tem("14");
    ASSERT_NE(outfit, nullptr);
    DecorationChangeSkinView* skin = UIManager::OpenWindow<DecorationChangeSkinView>(-1, {outfit});
    ASSERT_NE(skin, nullptr);
    Seconds(0.5f);
    // Title, the new-outfit line and Continue.
    InEveryLanguage(skin->gameObject(), "floor-outfit", 3u, [](Shot&) {});
}

}  // namespace
