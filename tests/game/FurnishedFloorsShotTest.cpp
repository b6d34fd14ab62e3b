// The shipped home drawn off screen on a 1080 x 2340 phone, floor by floor: every piece a player owns
// shows where it stands and looks different from its not-yet-owned look (nothing, the old picture or the
// old object), and each floor's resident stands at its key piece.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/UIManager.h"
#include "data/Define.h"
#include "data/RoomInfo.h"
#include "data/UserData.h"
#include "data/tables/FurnitureTemplate.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/world/Animator.h"
#include "engine/world/Camera.h"
#include "engine/world/Renderer.h"
#include "game/GameFixture.h"
#include "game/ScreenProbe.h"
#include "screens/DecorationView.h"
#include "screens/DressSceneController.h"
#include "screens/Furniture.h"
#include "screens/Room.h"

namespace {

using engine::Color32;
using screenprobe::Shot;

class FurnishedFloorsShot : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Screen::SetResolution(1080, 2340);
        UserData& user = UserData::Single();
        user.SetMaxUnlockLevel(1010);
        user.SetCurrLevel(1010);
        for (int floor = 1; floor <= 5; ++floor) {
            user.UnlockedFloor(floor);
            RoomInfo* room = user.GetRoomInfoByFloorNum(floor);
            ASSERT_NE(room, nullptr);
            room->OwnFurnitureIdList = room->AllFurnitureIdList;
        }
        ASSERT_TRUE(LoadScene("DressScene"));
        Frames(2);
        controller = DressSceneController::Instanse();
        ASSERT_NE(controller, nullptr);
        controller->IntoDressByFloorNumber();
        Frames(1);
        // The floor alone, without the furnishing panel over its lower part.
        UIManager::CloseWindow<DecorationView>(true);
    }

    // Where a renderer draws on screen, in pixels from the bottom left.
    engine::Rect OnScreen(const engine::Renderer& renderer) const {
        engine::Camera* camera = controller->ControlCamera.Get();
        const engine::Bounds b = renderer.GetBounds();
        const engine::Vector3 lo = camera->WorldToScreenPoint(b.Min());
        const engine::Vector3 hi = camera->WorldToScreenPoint(b.Max());
        return {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)};
    }
    // The share of the box's pixels that differ clearly between the two pictures.
    static float Changed(const Shot& a, const Shot& b, const engine::Rect& box) {
        int changed = 0, total = 0;
        for (int y = std::max(0, static_cast<int>(box.y));
             y < std::min(2340, static_cast<int>(box.y + box.height)); ++y)
            for (int x = std::max(0, static_cast<int>(box.x));
                 x < std::min(1080, static_cast<int>(box.x + box.width)); ++x) {
                ++total;
                if (!screenprobe::Near(a.At(x, y), b.At(x, y), 24)) ++changed;
            }
        return total ? static_cast<float>(changed) / static_cast<float>(total) : 0.0f;
    }
    // The renderer that shows the owned piece.
    static const engine::SpriteRenderer* OwnedPicture(const Furniture& piece) {
        if (piece.ChangeType == FurnitureChangeType::ImmediatelyTo)
            return piece.NewFurnitureNode ? piece.NewFurnitureNode->GetComponent<engine::SpriteRenderer>()
                                          : nullptr;
        return piece.GetComponent<engine::SpriteRenderer>();
    }

    DressSceneController* controller = nullptr;
};

TEST_F(FurnishedFloorsShot, OwnedPiecesShowOnEveryFloorAndTheResidentUsesTheKeyPiece) {
    for (int floorNum = 1; floorNum <= 5; ++floorNum) {
        SCOPED_TRACE("floor " + std::to_string(floorNum));
        controller->Focus(floorNum);
        Seconds(1.5f);
        engine::Transform* floor = controller->Floor(floorNum);
        ASSERT_NE(floor, nullptr);
        Room* room = floor->GetComponent<Room>();
        ASSERT_NE(room, nullptr);

        Shot furnished("FurnishedFloor" + std::to_string(floorNum));
        ASSERT_TRUE(furnished.Draw());
        // The resident stands at the key piece, drawn over the floor.
        engine::Vector3 spot;
        int keyId = 0;
        ASSERT_TRUE(room->CheckHaveKeyFurniture(spot, keyId));
        EXPECT_EQ(room->NpcNode->Position(), spot);
        auto* resident = room->NpcAnimator->GetComponent<engine::Renderer>();
        ASSERT_NE(resident, nullptr);
        const engine::Rect residentBox = OnScreen(*resident);
        const engine::Vector3 feet = controller->ControlCamera->WorldToScreenPoint(spot);
        // Her use move reaches out to one side, so her feet stand near, not at, the middle of her box.
        EXPECT_NEAR(feet.x, residentBox.x + residentBox.width / 2, residentBox.width / 4);
        EXPECT_GT(residentBox.height, 200.0f) << "a resident a player can see";

        // Every piece back to its not-owned look, the resident out of the way.
        std::vector<std::pair<int, engine::Rect>> boxes;
        for (const auto& ref : room->FurnitureList) {
            const Furniture* piece = ref.Get();
            ASSERT_NE(piece, nullptr);
            const engine::SpriteRenderer* picture = OwnedPicture(*piece);
            ASSERT_NE(picture, nullptr) << piece->FurnitureId;
            ASSERT_TRUE(picture->sprite) << "piece " << piece->FurnitureId << " has no picture";
            boxes.emplace_back(piece->FurnitureId, OnScreen(*picture));
        }
        for (const auto& [id, box] : boxes)
            MiniFramework::MsgHandle::Instance().Dispatcher(Define::Msg::HIDE_FURNITURE, id);
        room->NpcNode->SetLocalScale(engine::Vector3::Zero());
        Frames(1);
        Shot bare("BareFloor" + std::to_string(floorNum));
        ASSERT_TRUE(bare.Draw());
        for (const auto& [id, box] : boxes) {
            SCOPED_TRACE("piece " + std::to_string(id));
            // On the screen, clear of its edges.
            EXPECT_GE(box.x, 0.0f);
            EXPECT_LE(box.x + box.width, 1080.0f);
            EXPECT_GT(Changed(furnished, bare, box), 0.15f) << furnished.Save() << " " << bare.Save();
        }
        EXPECT_GT(Changed(furnished, bare, residentBox), 0.15f);
    }
}

}  // namespace
