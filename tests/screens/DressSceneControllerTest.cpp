// The home scene on the shipped scene and floor templates: the stacked floors, their door covers and
// labels, the camera drag and flip between floors, the door-unlock sequence of a completed floor, the
// entry from a finished level and the side-story list after a finished side story.
#include <cmath>
#include <string>
#include <vector>

#include "LevelEndScreens.h"
#include "data/LocalizatioTex.h"
#include "data/PlayerDecorationInfo.h"
#include "data/tables/RoomTemplate.h"
#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "engine/world/Animator.h"
#include "screens/DecorationView.h"
#include "screens/DressSceneController.h"
#include "screens/HomeView.h"

namespace screenstest {
namespace {

class DressSceneControllerTest : public LevelEndScreens {
protected:
    void SetUp() override {
        LevelEndScreens::SetUp();
        DressSceneController::ResetStatics();
        UserData::room_upgrade = 1;
        // Floor 1 is the one being furnished, as a player's first home has it.
        UserData::Single().UnlockedFloor(1);
        MsgHandle::Instance().Add(Define::Msg::HIDE_FURNITURE,
                                  GllobalDelegate<int>(this, [this](int id) { hidden.push_back(id); }));
    }
    void TearDown() override {
        engine::Input::Reset();
        DressSceneController::ResetStatics();
        UserData::room_upgrade = 1;
        LevelEndScreens::TearDown();
    }

    DressSceneController* Load() {
        engine::SceneManager::LoadScene("DressScene");
        Frames(2);
        return DressSceneController::Instanse();
    }
    static engine::Transform* Node(DressSceneController* c, int floor, const std::string& path) {
        engine::Transform* f = c->Floor(floor);
        return f ? f->Find(path) : nullptr;
    }
    static bool Active(DressSceneController* c, int floor, const std::string& path) {
        engine::Transform* t = Node(c, floor, path);
        return t && t->gameObject()->ActiveInHierarchy();
    }
    static float CameraY(DressSceneController* c) { return c->ControlCamera->transform()->Position().y; }
    // Screen pixels per world unit of the scene camera.
    static float PixelsPerUnit(DressSceneController* c) {
        engine::Camera* cam = c->ControlCamera.Get();
        return 100.0f / (cam->ScreenToWorldPoint({0, 100, 10}).y - cam->ScreenToWorldPoint({0, 0, 10}).y);
    }
    // Presses on the house in the middle of the screen, moves the pointer by dy world units, releases.
    static void Drag(DressSceneController* c, float dyUnits) {
        const engine::Vector2 start{540, 1170};
        engine::Input::SetMousePosition(start);
        engine::Input::SetMouseButton(0, true);
        Frames(1);
        engine::Input::SetMousePosition({start.x, start.y + dyUnits * PixelsPerUnit(c)});
        Frames(1);
        engine::Input::SetMouseButton(0, false);
        Frames(1);
    }
    // Into furnishing at a floor, with the camera settled on it.
    static void SettleOn(DressSceneController* c, int floor) {
        c->IntoDressByFloorNumber();
        c->Focus(floor);
        Seconds(1.5f);
    }

    std::vector<int> hidden;
};

TEST_F(DressSceneControllerTest, FloorsStackDownwardsInRoomTableOrder) {
    DressSceneController* c = Load();
    ASSERT_NE(c, nullptr);
    const auto rows = RoomTemplate::Lis();
    ASSERT_EQ(c->FloorCount(), static_cast<int>(rows.size()));
    for (int i = 1; i <= c->FloorCount(); ++i) {
        SCOPED_TRACE(i);
        engine::Transform* floor = c->Floor(i);
        ASSERT_NE(floor, nullptr);
        EXPECT_EQ(floor->Parent(), c->ModelNode.Get());
        EXPECT_EQ(floor->gameObject()->name.rfind(rows[i - 1]->ResourceIndex, 0), 0u)
            << floor->gameObject()->name;
        for (const char* path :
             {"Node", "CameraLerpPos", "Npc", "DoorNode/LockNode/Lock", "DoorNode/LockNode/icon_suo",
              "DoorNode/LockNode/Canvas/Free", "Npc/Body/zhentan"})
            EXPECT_NE(floor->Find(path), nullptr) << path;
        if (i == 1) {
            EXPECT_FLOAT_EQ(floor->Position().y, 0.0f);
        } else {
            // Each floor hangs from the previous floor's anchor by its own anchor's height.
            const float expected =
                Node(c, i - 1, "Node")->Position().y + floor->Find("Node")->LocalPosition().y;
            EXPECT_FLOAT_EQ(floor->Position().y, expected);
            EXPECT_LT(floor->Position().y, c->Floor(i - 1)->Position().y);
        }
    }
    const float spacing = std::fabs(c->Floor(2)->Position().y - c->Floor(1)->Position().y);
    EXPECT_FLOAT_EQ(c->FlipLength, spacing * DressSceneController::FlipRate);
    EXPECT_FLOAT_EQ(c->TopPosY, Node(c, 1, "CameraLerpPos")->Position().y);
    EXPECT_FLOAT_EQ(c->BottomPosY, Node(c, c->FloorCount(), "CameraLerpPos")->Position().y);
    EXPECT_GT(c->TopPosY, c->BottomPosY);
    // The camera stays where the scene put it while the home screen is shown.
    EXPECT_FLOAT_EQ(CameraY(c), c->OriginPos.y);
    EXPECT_EQ(DressSceneController::LastUpgradeRoomNum, 1);
}

TEST_F(DressSceneControllerTest, LockedFloorsShowTheirDoorAndNameTheFloorAbove) {
    DressSceneController* c = Load();
    ASSERT_NE(c, nullptr);
    struct Case {
        int floor;
        bool door;
        const char* label;
    };
    const Case cases[] = {{1, false, nullptr},
                          {2, true, "Finish floor 1 first"},
                          {3, true, "Finish floor -1 first"},
                          {4, true, "Finish floor -2 first"},
                          {5, true, "Finish floor -3 first"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.floor);
        EXPECT_EQ(Active(c, k.floor, "DoorNode"), k.door);
        if (k.label) {
            auto* text = Node(c, k.floor, "DoorNode/LockNode/Canvas/Free")->GetComponent<engine::Text>();
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->text(), k.label);
        }
        // Only reached floors have their resident out.
        EXPECT_EQ(Node(c, k.floor, "Npc")->LocalScale().x, k.floor == 1 ? 1.0f : 0.0f);
    }
    // A floor unlocked elsewhere loses its cover on the bus message.
    UserData::Single().UnlockedFloor(2);
    MsgHandle::Instance().Dispatcher(Define::Msg::REFRESH_UNLOCKED);
    EXPECT_FALSE(Active(c, 2, "DoorNode"));
    EXPECT_TRUE(Active(c, 3, "DoorNode"));
}

TEST_F(DressSceneControllerTest, CameraDragFlipsPastTheShareAndStaysInBounds) {
    struct Case {
        const char* name;
        int from;
        float pointerUnits;  // pointer moves up by this much: the camera goes down
        int expectFloor;
    };
    // FlipLength is 3 with the floors 10 apart.
    const Case cases[] = {
        {"short drag up keeps the floor", 3, 2.9f, 3},     {"long drag towards the floor above", 3, -3.1f, 2},
        {"long drag towards the floor below", 3, 3.1f, 4}, {"never above the first floor", 1, -8.0f, 1},
        {"never below the last floor", 5, 8.0f, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DressSceneController* c = Load();
        ASSERT_NE(c, nullptr);
        ASSERT_FLOAT_EQ(c->FlipLength, 3.0f);
        for (int f = 2; f <= c->FloorCount(); ++f) UserData::Single().UnlockedFloor(f);
        SettleOn(c, k.from);
        ASSERT_EQ(c->CurrentFloorNumber(), k.from);
        const float target = c->LerpPos.y;
        ASSERT_FLOAT_EQ(CameraY(c), target);
        Drag(c, k.pointerUnits);
        EXPECT_EQ(c->CurrentFloorNumber(), k.expectFloor);
        EXPECT_LE(CameraY(c), c->TopPosY + 1e-4f);
        EXPECT_GE(CameraY(c), c->BottomPosY - 1e-4f);
        // The camera then settles exactly on the floor's point.
        Seconds(1.2f);
        EXPECT_FLOAT_EQ(CameraY(c), c->OriginPos.y + Node(c, k.expectFloor, "CameraLerpPos")->Position().y -
                                        Node(c, 1, "CameraLerpPos")->Position().y);
        EXPECT_EQ(Node(c, k.expectFloor, "Npc")->LocalScale().x, 1.0f);
    }
}

TEST_F(DressSceneControllerTest, DragIsIgnoredWhileAnEffectPlaysOrOnTheHomeScreen) {
    DressSceneController* c = Load();
    ASSERT_NE(c, nullptr);
    // On the home screen the camera does not follow the pointer.
    Drag(c, 5.0f);
    EXPECT_FLOAT_EQ(CameraY(c), c->OriginPos.y);
    SettleOn(c, 1);
    DressSceneController::IsShowingEffect = true;
    Drag(c, 5.0f);
    EXPECT_EQ(c->CurrentFloorNumber(), 1);
    EXPECT_FALSE(c->IsDragging);
}

TEST_F(DressSceneControllerTest, CompletedFloorPlaysTheDoorUnlockSequence) {
    DressSceneController* c = Load();
    ASSERT_NE(c, nullptr);
    // Every piece of floor 1 granted: floor 2 opens in the player's record.
    int skin = 0;
    for (int piece : {1, 2, 3, 4, 5, 6}) UserData::Single().AddDecoration(piece, skin);
    ASSERT_EQ(UserData::Single().GetCurrentFloorNum(), 2);
    ASSERT_TRUE(Active(c, 2, "DoorNode/LockNode"));
    // The floor's outfit reward is shown in furnishing and holds input while the door opens.
    SettleOn(c, 1);
    DressSceneController::IsShowingEffect = true;
    c->NextLocked();
    EXPECT_EQ(c->CurrentFloorNumber(), 2);
    Seconds(0.9f);
    EXPECT_TRUE(Active(c, 2, "DoorNode/LockNode/Lock"));
    Seconds(0.2f);
    EXPECT_FALSE(Active(c, 2, "DoorNode/LockNode/Lock"));
    ASSERT_TRUE(Active(c, 2, "DoorNode/LockNode/icon_suo"));
    auto* animator = Node(c, 2, "DoorNode/LockNode/icon_suo")->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->GetBool("open"));
    EXPECT_TRUE(Common::IsPlaySoundEffect(DressSceneController::kUnlockSound));
    Seconds(1.0f);
    EXPECT_FALSE(Active(c, 2, "DoorNode/LockNode"));
    // The decoration screen opens again over the opened floor.
    EXPECT_TRUE(UIManager::IsActiveWindow<DecorationView>());
    // The camera has gone to the opened floor.
    EXPECT_FLOAT_EQ(CameraY(c), c->LerpPos.y);
}

TEST_F(DressSceneControllerTest, EntryFromALevelGoesToTheFloorAndIntoDecoration) {
    struct Case {
        const char* name;
        int furniture;
    };
    const Case cases[] = {{"finished level", 0}, {"furniture reward", 7}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The screens outlive a scene loaded directly; the previous case's furnishing screen goes.
        UIManager::CloseWindow<DecorationView>(true);
        Frames(1);
        hidden.clear();
        UserData::Single().UnlockedFloor(2);
        DressSceneController::IsFromGameScene = true;
        DressSceneController::CurrentIntoFloorNum = 2;
        DressSceneController::FurnitureId = k.furniture;
        DressSceneController* c = Load();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(UIManager::GetWindow<HomeView>(), nullptr);
        // Covers follow the floor entered: floor 2 is open although the reward only just unlocked it.
        EXPECT_FALSE(Active(c, 2, "DoorNode"));
        EXPECT_TRUE(Active(c, 3, "DoorNode"));
        EXPECT_FALSE(c->IsInDecoration);
        Seconds(1.0f);
        EXPECT_TRUE(c->IsInDecoration);
        EXPECT_EQ(c->CurrentFloorNumber(), 2);
        EXPECT_EQ(hidden, std::vector<int>{k.furniture});
        EXPECT_EQ(DressSceneController::IsShowingEffect, k.furniture != 0);
        EXPECT_FALSE(UIManager::IsActiveWindow<DecorationView>());
        Seconds(1.1f);
        EXPECT_TRUE(UIManager::IsActiveWindow<DecorationView>());
        EXPECT_EQ(UIManager::GetWindow<HomeView>(), nullptr);
        // The resident of the entered floor is out; one reached during the reward effect waits for it.
        EXPECT_EQ(Node(c, 2, "Npc")->LocalScale().x, 1.0f);
        c->Focus(1);
        EXPECT_EQ(Node(c, 2, "Npc")->LocalScale().x, 0.0f);
        EXPECT_EQ(Node(c, 1, "Npc")->LocalScale().x, k.furniture != 0 ? 0.0f : 1.0f);
        Seconds(2.6f);
        EXPECT_EQ(Node(c, 1, "Npc")->LocalScale().x, 1.0f);
        // The hand-off stays until furnishing is entered from the home screen.
        EXPECT_TRUE(DressSceneController::IsFromGameScene);
        c->IntoDressByFloorNumber();
        EXPECT_FALSE(DressSceneController::IsFromGameScene);
        DressSceneController::ResetStatics();
    }
}

TEST_F(DressSceneControllerTest, ReturnBringsTheCameraHomeAndOpensTheHomeScreen) {
    DressSceneController* c = Load();
    ASSERT_NE(c, nullptr);
    UserData::Single().UnlockedFloor(3);
    SettleOn(c, 3);
    ASSERT_NE(CameraY(c), c->OriginPos.y);
    engine::LogCapture log;
    c->OnReturn();
    // A second return kills the first movement instead of running two.
    c->OnReturn();
    EXPECT_FALSE(c->IsInDecoration);
    EXPECT_EQ(c->CurrentFloorNumber(), 1);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(CameraY(c), c->OriginPos.y);
    EXPECT_TRUE(log.Contains("HomeView") || UIManager::GetWindow<HomeView>() != nullptr);
}

TEST_F(DressSceneControllerTest, FinishedSideStoryOpensTheSideStoryListOnce) {
    ActionMap::IsFinishedFlag = true;
    engine::LogCapture log;
    DressSceneController* c = Load();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(ActionMap::IsFinishedFlag);
    EXPECT_TRUE(log.Contains("BranchView") || UIManager::Find("BranchView") != nullptr);
    EXPECT_EQ(UIManager::Find("HomeView"), nullptr);
}

}  // namespace
}  // namespace screenstest
