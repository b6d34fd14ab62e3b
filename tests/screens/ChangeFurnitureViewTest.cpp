// The furniture reward at a level's end: the delivery car's drive-in, the price of the piece, the video
// that grants it and hands the piece to the home scene, and the floor outfit reward shown when a floor
// is complete.
#include "screens/ChangeFurnitureView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LevelEndScreens.h"
#include "data/Common.h"
#include "data/PlayerDecorationInfo.h"
#include "data/RoomInfo.h"
#include "data/Utils.h"
#include "data/tables/DressUpItemTemplate.h"
#include "data/tables/FurnitureTemplate.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Animator.h"
#include "engine/world/Sprite.h"
#include "engine/world/Texture2D.h"
#include "screens/AnimatorImage.h"
#include "screens/DecorationChangeSkinView.h"
#include "screens/DecorationView.h"
#include "screens/DressSceneController.h"
#include "services/PellwickHelper.h"

namespace screenstest {
namespace {

using adverttest::ScriptVideo;
using adverttest::Toasts;

constexpr const char* kView = "ChangeFurnitureView(Clone)/";

// A small picture under a resource path the test needs, unless the build already ships one there.
void EnsurePicture(const std::string& path) {
    // Pictures the build ships are left alone, so a test uses the real one where there is one.
    if (engine::Resources::Exists(path)) return;
    engine::Texture2D texture(8, 6);
    // The pixel count has to match the size: 8 x 6 = 48.
    texture.SetPixels32(std::vector<engine::Color32>(48, engine::Color32{200, 120, 60, 255}));
    const std::vector<uint8_t> png = texture.EncodeToPNG();
    engine::Resources::AddBuiltIn(path, std::string(png.begin(), png.end()), ".png");
}

// Leaves z out, since the car and the piece are placed within the screen's plane.
bool Near(engine::Vector3 a, engine::Vector3 b) {
    return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f;
}

// The newest tracking event of that name, as its values' texts; empty when none was sent.
std::vector<std::string> LastEvent(const std::string& name) {
    // The walk stops at the first match, which is the newest event as long as new ones go in at
    // the front of the list.
    for (const EventParams& e : PellwickHelper::list) {
        if (e.key != name) continue;
        std::vector<std::string> out;
        for (const PellwickValue& v : e.param) out.push_back(v.Text());
        return out;
    }
    return {};
}

// Offers pieces to a player with a new first floor and records the tracking events. Some tests
// call TearDown and SetUp themselves to start a case anew, so the two must stay repeatable as a
// pair.
class ChangeFurnitureViewTest : public LevelEndScreens {
protected:
    void SetUp() override {
        LevelEndScreens::SetUp();
        // A static field, so it is set here and put back in TearDown; a value left by another test
        // would otherwise count.
        UserData::room_upgrade = 1;
        // A player's first home: floor 1 is being furnished, its first three pieces on sale.
        UserData::Single().UnlockedFloor(1);
        PellwickHelper::list.clear();
        // A tracking client that has not started holds the events it is given.
        engine::GameObject::New(PellwickHelper::ObjectName)->AddComponent<PellwickHelper>();
    }
    void TearDown() override {
        PellwickHelper::list.clear();
        UserData::room_upgrade = 1;
        LevelEndScreens::TearDown();
    }
    static ChangeFurnitureView* Offer(int id) { return UIManager::OpenWindow<ChangeFurnitureView>(-1, {id}); }
    // Checks both the object and its flag, because a window can stay registered after it was
    // closed without destruction.
    static bool Open() {
        ChangeFurnitureView* view = UIManager::GetWindow<ChangeFurnitureView>();
        return view && view->IsActive;
    }
    static void Own(std::initializer_list<int> pieces) {
        int skin = 0;
        for (int id : pieces) UserData::Single().AddDecoration(id, skin);
    }
    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene()->Name(); }
};

TEST_F(ChangeFurnitureViewTest, TheCarDrivesInWithThePieceThenThePricePopsAndSparkles) {
    ChangeFurnitureView* view = Offer(1);
    ASSERT_NE(view, nullptr);
    engine::Transform* car = view->CarAni->transform();
    const engine::Vector3 origin = view->CarOrigin->Position();
    const engine::Vector3 final = view->CarFinal->Position();
    // If the two points were the same, the position checks below would hold without the car having
    // moved.
    ASSERT_FALSE(Near(origin, final)) << "the template parks the car away from where it starts";

    // No frame has run yet, so opening the window must itself put the car at its start and hide
    // the price and the sparkle.
    EXPECT_TRUE(Near(car->Position(), origin));
    EXPECT_TRUE(view->CarAni->GetCurrentAnimatorStateInfo(0).IsName(ChangeFurnitureView::kRunState));
    EXPECT_EQ(view->PriceNode->LocalScale(), engine::Vector3(0, 0, 0));
    EXPECT_FALSE(view->StarEffect->gameObject()->ActiveSelf());

    // Half way the car is on the road between, the piece on its bed, nothing else shown yet.
    Seconds(0.25f);
    EXPECT_GT(car->Position().x, origin.x);
    EXPECT_LT(car->Position().x, final.x);
    // The piece has to follow the mark on the car's bed while the car moves, so this is checked
    // half way and again on arrival.
    EXPECT_TRUE(Near(view->ItemNode->Position(), view->ItemPos->Position()));
    EXPECT_EQ(view->PriceNode->LocalScale(), engine::Vector3(0, 0, 0));
    EXPECT_FALSE(view->StarEffect->gameObject()->ActiveSelf());

    // Now 0.55 s after the opening: the drive is over, the sparkle is on and the price is still
    // growing.
    Seconds(0.3f);
    EXPECT_TRUE(Near(car->Position(), final));
    EXPECT_TRUE(Near(view->ItemNode->Position(), view->ItemPos->Position()));
    EXPECT_TRUE(view->StarEffect->gameObject()->ActiveSelf()) << "the sparkle comes with the arrival";
    EXPECT_LT(view->PriceNode->LocalScale().x, 1.0f) << "the price is still popping in";

    // At 1.15 s the pop-in has ended. The scale must be exactly 1, so an overshoot may not leave a
    // remainder.
    Seconds(0.6f);
    EXPECT_EQ(view->PriceNode->LocalScale(), engine::Vector3(1, 1, 1));
    EXPECT_TRUE(Near(car->Position(), final)) << "the car stays where it stopped";
}

TEST_F(ChangeFurnitureViewTest, TheCarsWheelsTurnThroughItsFramesWhileItDrives) {
    ChangeFurnitureView* view = Offer(1);
    ASSERT_NE(view, nullptr);
    auto* image = view->CarAni->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(view->CarAni->GetComponent<AnimatorImage>(), nullptr);
    const engine::AnimationClip* run = view->CarAni->runtimeAnimatorController->FindClip("run");
    ASSERT_NE(run, nullptr);
    const auto& frames = view->CarAni->runtimeAnimatorController->FrameSprites(*run);
    ASSERT_GE(frames.size(), 2u);
    // A sprite that failed to load would appear here as null and would blank the picture for that
    // frame.
    for (const auto& frame : frames) ASSERT_NE(frame, nullptr) << "every frame of the drive is drawn";

    std::vector<std::shared_ptr<engine::Sprite>> seen;
    for (int i = 0; i < 15; ++i) {
        Frames(1);
        // Notes a sprite just when it differs from the one before, so the list counts changes of
        // picture and not frames.
        if (seen.empty() || seen.back() != image->sprite) seen.push_back(image->sprite);
    }
    EXPECT_GE(seen.size(), 3u) << "the picture changes as the wheels turn";
    // Well past the end of the drive. The last sprite has to stay, so the clip may neither start
    // again nor fall back to its first frame.
    Seconds(0.5f);
    EXPECT_EQ(image->sprite, frames.back()) << "stopped, the van rests on its last frame";
}

TEST_F(ChangeFurnitureViewTest, ThePanelShowsThePiecesCoinPriceAndItsIcon) {
    struct Case {
        int id;
        const char* price;
    };
    // Three pieces with different prices, so that a fixed or default text in the panel could not
    // pass.
    for (const Case c : {Case{1, "150"}, Case{10, "300"}, Case{27, "1600"}}) {
        SCOPED_TRACE(c.id);
        // The fixture was already set up before the test began, so a case first tears it down and
        // then builds it again. That keeps the calls paired and gives each piece a new player.
        TearDown();
        SetUp();
        const FurnitureTemplate* row = FurnitureTemplate::Tem(c.id);
        ASSERT_NE(row, nullptr);
        const std::string icon = std::string(ChangeFurnitureView::kIconFolder) + row->IconResource;
        // Must come before the offer, because the view is expected to show the icon as soon as it
        // opens.
        EnsurePicture(icon);
        ChangeFurnitureView* view = Offer(c.id);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->RewardFurnitureId, c.id);
        EXPECT_EQ(view->OldPriceTxt->text(), c.price);
        auto* image = view->ItemNode->GetComponent<engine::Image>();
        const auto sprite = engine::Resources::Load<engine::Sprite>(icon);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(image->sprite, sprite);
        auto* rect = dynamic_cast<engine::RectTransform*>(view->ItemNode.Get());
        // The picture's natural width in canvas units: a sprite 200 pixels wide at 50 pixels per
        // unit gives 200 * 100 / 50 = 400.
        EXPECT_FLOAT_EQ(rect->SizeDelta().x, sprite->rect.width * 100 / sprite->pixelsPerUnit);
        EXPECT_FLOAT_EQ(view->ItemNode->LocalScale().x, row->Scale);
        // Offered again while open (a second opener), the piece is not shrunk twice.
        Offer(c.id);
        // The scale has to be set from the table and not multiplied into the current one: a Scale
        // of 0.5 applied twice would give 0.25.
        EXPECT_FLOAT_EQ(view->ItemNode->LocalScale().x, row->Scale);
    }
}

TEST_F(ChangeFurnitureViewTest, AWatchedVideoGrantsThePieceAndHandsItToTheHomeScene) {
    struct Case {
        const char* name;
        std::vector<int> owned;  // pieces of floor 1 owned before the reward
        int id;
        int saleIndex;
        bool unlockNext;
        int skinId;  // floor 1's bonus outfit when it completes
        int floorAfter;
    };
    // saleIndex is the slot the piece was on sale in before the grant, or -1. The slots start as
    // 1, 2, 3 and are refilled in place: owning 1 and 2 leaves 3 in slot 2, and once 3 is owned, 6
    // takes that slot, which is why the last case expects 2 again.
    const Case cases[] = {
        {"on sale", {}, 1, 0, false, 0, 1},
        {"not on sale", {}, 5, -1, false, 0, 1},
        {"on sale in the last slot", {1, 2}, 3, 2, false, 0, 1},
        {"completing the floor", {1, 2, 3, 4, 5}, 6, 2, true, 14, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // 40 is less than the 150 that piece 1 costs, so a reward that tried to take the price
        // could not go unnoticed.
        UserData::Single().SetGold(40);
        int skin = 0;
        for (int id : c.owned) UserData::Single().AddDecoration(id, skin);
        ASSERT_NE(Offer(c.id), nullptr);
        ScriptVideo(Native(), kWatched);
        Click(std::string(kView) + "btns/Change");
        // One frame for each scripted reply and one more for what follows the last of them.
        Frames(static_cast<int>(kWatched.size()) + 1);

        EXPECT_EQ(ActiveScene(), "DressScene");
        EXPECT_FALSE(Open());
        // The hand-over goes through static fields, because the objects of the level do not live
        // on into the home scene.
        EXPECT_TRUE(DressSceneController::IsFromGameScene);
        EXPECT_EQ(DressSceneController::FurnitureId, c.id);
        // Stays 1 even when the grant completes the floor and the player moves on to floor 2: the
        // piece has to be revealed on the floor it belongs to.
        EXPECT_EQ(DressSceneController::CurrentIntoFloorNum, 1);
        // The count before the grant, so completing the floor hands over 5 of 6 and leaves the
        // home scene the last step to show.
        EXPECT_EQ(DressSceneController::LastProgressCount, static_cast<int>(c.owned.size()));
        EXPECT_EQ(DressSceneController::MaxProgressCount, 6);
        EXPECT_EQ(DressSceneController::SaleIndex, c.saleIndex);
        EXPECT_EQ(DressSceneController::UnlockNext, c.unlockNext);
        EXPECT_EQ(DressSceneController::SkinId, c.skinId);
        EXPECT_EQ(UserData::Single().Gold(), 40) << "the piece is free";

        // The slots the home scene shows are floor 1's as the grant refilled them.
        UserData& user = UserData::Single();
        // Looked up by the key "1" and not as the current room, which is floor 2 after the last
        // case.
        const RoomInfo* floor1 = user.GetDecorationInfo().RoomInfoList.Find("1");
        ASSERT_NE(floor1, nullptr);
        ASSERT_EQ(DressSceneController::BuyList.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(DressSceneController::BuyList[i].Id, floor1->CurrentSaleFurnitureInfoList[i].Id) << i;
            EXPECT_NE(DressSceneController::BuyList[i].Id, c.id) << "the granted piece is off sale";
        }
        EXPECT_EQ(LastEvent(PellwickHelper::YK_EVENT_GETFURNITURE),
                  (std::vector<std::string>{std::to_string(c.id), "2", "1"}));
        // A skinId of 0 means the floor was not completed. The empty list is what LastEvent
        // returns when no such event was sent.
        const std::vector<std::string> skinEvent =
            c.skinId ? std::vector<std::string>{std::to_string(c.skinId), "3", "3"}
                     : std::vector<std::string>{};
        EXPECT_EQ(LastEvent(PellwickHelper::YK_EVENT_GETSKIN), skinEvent);

        // What the player owns now survives a restart.
        UserData::Release();
        // The floor is named, because in the last case the current floor is no longer the one the
        // piece is on.
        EXPECT_TRUE(UserData::Single().CheckIsOwnFurniture(1, c.id));
        EXPECT_EQ(UserData::Single().GetCurrentFloorNum(), c.floorAfter);
    }
}

TEST_F(ChangeFurnitureViewTest, AVideoNotWatchedThroughGrantsNothingAndTheOfferStays) {
    for (const screenstest::UnpaidVideo& c : screenstest::kUnpaidVideos) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_NE(Offer(1), nullptr);
        ScriptVideo(Native(), c.replies, c.ready);
        Click(std::string(kView) + "btns/Change");
        // With no replies this still runs one frame, enough for a late grant to show.
        Frames(static_cast<int>(c.replies.size()) + 1);
        EXPECT_EQ(Toasts(), std::vector<std::string>{Common::GetString(c.toast)});
        EXPECT_TRUE(Open());
        EXPECT_FALSE(UIManager::GetWindow<ChangeFurnitureView>()->isClick) << "the offer can be tried again";
        EXPECT_FALSE(UserData::Single().CheckIsOwnFurniture(1));
        EXPECT_FALSE(DressSceneController::IsFromGameScene);
        // Nothing may have been handed over: a leftover id would make the home scene reveal a
        // piece the player did not get.
        EXPECT_EQ(DressSceneController::FurnitureId, 0);
        EXPECT_NE(ActiveScene(), "DressScene");
    }
}

TEST_F(ChangeFurnitureViewTest, ASecondTapWhileTheVideoIsPendingOnlyAsksToWait) {
    ASSERT_NE(Offer(1), nullptr);
    ScriptVideo(Native(), kWatched);
    Click(std::string(kView) + "btns/Change");
    Click(std::string(kView) + "btns/Change");
    // Checked before the frames run, while the first video is pending. The first tap must still
    // lead to its reward afterwards.
    EXPECT_EQ(Toasts(), std::vector<std::string>{Common::GetString("10000")});
    Frames(static_cast<int>(kWatched.size()) + 1);
    EXPECT_EQ(ActiveScene(), "DressScene");
    EXPECT_TRUE(UserData::Single().CheckIsOwnFurniture(1));
}

TEST_F(ChangeFurnitureViewTest, AnOfferOfAPieceTheTableLacksIsLoggedAndGrantsNothing) {
    engine::LogCapture log;
    ChangeFurnitureView* view = Offer(999);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "no furniture 999"));
    // The video is watched to its end, so what stops the grant is the missing table row and not an
    // unpaid video.
    ScriptVideo(Native(), kWatched);
    Click(std::string(kView) + "btns/Change");
    Frames(static_cast<int>(kWatched.size()) + 1);
    // The home scene would wait for the reveal of a piece that does not exist.
    EXPECT_NE(ActiveScene(), "DressScene");
    EXPECT_FALSE(DressSceneController::IsFromGameScene);
    EXPECT_EQ(DressSceneController::FurnitureId, 0);
    EXPECT_TRUE(Open());
    // The failed grant has to release the button as well, or the open offer could not be used
    // again.
    EXPECT_FALSE(view->isClick);
    EXPECT_EQ(UserData::Single().GetCurrentRoomInfo()->OwnFurnitureIdList, std::vector<int>{});
}

TEST_F(ChangeFurnitureViewTest, NoThanksClosesTheOfferWithoutGrantingAnything) {
    ASSERT_NE(Offer(1), nullptr);
    Click(std::string(kView) + "btns/NoThanks");
    EXPECT_FALSE(Open());
    // The window is inactive right after the click, but its object is looked for one frame later,
    // when the destruction has taken effect.
    Frames(1);
    EXPECT_EQ(UIManager::Find("ChangeFurnitureView"), nullptr) << "closed with destruction";
    EXPECT_FALSE(UserData::Single().CheckIsOwnFurniture(1));
    EXPECT_FALSE(DressSceneController::IsFromGameScene);
    EXPECT_TRUE(LastEvent(PellwickHelper::YK_EVENT_GETFURNITURE).empty());
}

// ---- the floor's outfit reward ----

class DecorationChangeSkinViewTest : public LevelEndScreens {
protected:
    void SetUp() override {
        LevelEndScreens::SetUp();
        UserData::room_upgrade = 1;
        UserData::Single().UnlockedFloor(1);
        // The same outfit number that completing floor 1 gives in the test of the watched video.
        outfit.key = "14";
        outfit.Icon = "DressIcon/test_probe_outfit";
        // The picture is stored under the full path, while the outfit's Icon leaves out the
        // "UI/Texture/" part; Utils::GetSprite is given the short form below.
        EnsurePicture("UI/Texture/" + outfit.Icon);
    }
    DecorationChangeSkinView* Show() {
        // &outfit alone would be a pointer to non-const, so the cast gives the argument the const
        // pointer type. The outfit is a member of the fixture and so outlives the view's use of
        // it.
        return UIManager::OpenWindow<DecorationChangeSkinView>(
            -1, {static_cast<const DressUpItemTemplate*>(&outfit)});
    }
    DressUpItemTemplate outfit;
};

TEST_F(DecorationChangeSkinViewTest, ShowsTheOutfitWithTheWinSoundAndATurningGlow) {
    DecorationChangeSkinView* view = Show();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Common::IsPlaySoundEffect(DecorationChangeSkinView::kShowSound));
    EXPECT_EQ(view->it, &outfit);
    ASSERT_NE(view->itemImg, nullptr);
    EXPECT_EQ(view->itemImg->sprite, Utils::GetSprite(outfit.Icon));
    // Needed beside the comparison above, which would also hold if both sprites were null.
    EXPECT_NE(view->itemImg->sprite, nullptr);

    engine::Transform* glow = Ui("DecorationChangeSkinView(Clone)/goldBg");
    ASSERT_NE(glow, nullptr);
    // 0.75 s of a 3 s turn is 360 * 0.75 / 3 = 90 degrees. The tolerance of 3 degrees allows for
    // 0.025 s of frame timing.
    Seconds(0.75f);
    EXPECT_NEAR(glow->LocalEulerAngles().z, 90, 3) << "a quarter turn in a quarter of its 3 s";
    // One whole turn later the angle is the same, which shows that the rotation repeats and does
    // not stop after its first round.
    Seconds(3.0f);
    EXPECT_NEAR(glow->LocalEulerAngles().z, 90, 3) << "and round again";
}

TEST_F(DecorationChangeSkinViewTest, ItsButtonClosesTheRewardAndFurnishingAndOpensTheNextFloor) {
    int skin = 0;
    // Floor 1 has six pieces. Owning them all completes it, so the player's current floor becomes
    // 2 before the home scene loads.
    for (int piece : {1, 2, 3, 4, 5, 6}) UserData::Single().AddDecoration(piece, skin);
    ASSERT_EQ(UserData::Single().GetCurrentFloorNum(), 2);
    engine::SceneManager::LoadScene("DressScene");
    // The scene needs frames to come up before its controller can be asked for.
    Frames(2);
    DressSceneController* home = DressSceneController::Instanse();
    ASSERT_NE(home, nullptr);
    home->IntoDressByFloorNumber();
    home->Focus(1);
    Seconds(1.5f);
    // Remembered before the click, since the click may close that screen. The check for its
    // removal further down applies just when it was open.
    const bool furnishing = UIManager::GetWindow<DecorationView>() != nullptr;

    ASSERT_NE(Show(), nullptr);
    Click("DecorationChangeSkinView(Clone)/btns/Change");
    EXPECT_FALSE(UIManager::IsActiveWindow<DecorationChangeSkinView>());
    // Read right after the click, before a frame runs, so the input lock and the camera's new
    // target must be set by the button itself.
    EXPECT_TRUE(DressSceneController::IsShowingEffect) << "input is held while the door opens";
    EXPECT_EQ(home->CurrentFloorNumber(), 2) << "the camera heads for the opened floor";
    Frames(1);
    EXPECT_EQ(UIManager::Find("DecorationChangeSkinView"), nullptr);
    if (furnishing) {
        EXPECT_EQ(UIManager::Find("DecorationView"), nullptr) << "the furnishing screen was closed";
    }
    // Time for the door to open; after that the lock on floor 2 has to be hidden.
    Seconds(2.2f);
    EXPECT_FALSE(home->Floor(2)->Find("DoorNode/LockNode")->gameObject()->ActiveSelf());
}

TEST_F(DecorationChangeSkinViewTest, WithoutAnOutfitOrAHomeSceneItLogsAndStillCloses) {
    // Has to exist before the first opening, which already logs an error.
    engine::LogCapture log;
    DecorationChangeSkinView* view = UIManager::OpenWindow<DecorationChangeSkinView>(-1, {});
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "without an outfit"));
    // An outfit whose picture is missing leaves no blank square where it would be.
    DressUpItemTemplate undrawn;
    undrawn.Icon = "DressIcon/test_probe_undrawn";
    // The window is still open, so this returns the same view with new arguments, and what the
    // last opening did to the picture carries over.
    ASSERT_EQ(UIManager::OpenWindow<DecorationChangeSkinView>(
                  -1, {static_cast<const DressUpItemTemplate*>(&undrawn)}),
              view);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "test_probe_undrawn"));
    EXPECT_FALSE(view->itemImg->Enabled());
    ASSERT_NE(Show(), nullptr);
    // The opening before this one switched the image off, so a drawn outfit has to switch it on
    // again.
    EXPECT_TRUE(view->itemImg->Enabled());
    // No home scene was loaded in this test, so there is no door to open. The click logs that and
    // still has to close the window.
    Click("DecorationChangeSkinView(Clone)/btns/Change");
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "no home scene"));
    EXPECT_FALSE(UIManager::IsActiveWindow<DecorationChangeSkinView>());
}

}  // namespace
}  // namespace screenstest
