// The furnishing's sparkles and cross-fades as they show on the home's first floor: the effect a newly
// placed piece plays, drawn over the floor and gone when it ends, and a piece fading from its old picture
// to its new one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "MiniFramework/UIManager.h"
#include "data/UserData.h"
#include "data/Utils.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/world/Camera.h"
#include "engine/world/Material.h"
#include "engine/world/ParticleSystem.h"
#include "engine/world/Renderer.h"
#include "game/GameFixture.h"
#include "game/ScreenProbe.h"
#include "screens/DressSceneController.h"

namespace {

using engine::Color32;
using screenprobe::Shot;

class FurnishingEffects : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Screen::SetResolution(1080, 2340);
        UserData::Single().SetMaxUnlockLevel(1010);
        ASSERT_TRUE(LoadScene("DressScene"));
        Seconds(1.0f);
        house = DressSceneController::Instanse();
        ASSERT_NE(house, nullptr);
        UIManager::CloseAllWindows(true);
        Frames(2);
        cam = house->ControlCamera.Get();
        ASSERT_NE(cam, nullptr);
        // The middle of the first floor, a little above its floor line.
        spot = house->Floor(1)->Position() + engine::Vector3{0, 0.5f, 0};
    }

    engine::Rect ScreenBox(engine::Vector3 centre, float halfWidth, float halfHeight) const {
        engine::Vector3 a = cam->WorldToScreenPoint(centre - engine::Vector3{halfWidth, halfHeight, 0});
        engine::Vector3 b = cam->WorldToScreenPoint(centre + engine::Vector3{halfWidth, halfHeight, 0});
        return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    }

    // Mean difference per channel between two pictures over a box, 0..255.
    static float Difference(const Shot& a, const Shot& b, const engine::Rect& box) {
        double sum = 0;
        int n = 0;
        for (int y = static_cast<int>(box.y); y < static_cast<int>(box.YMax()); y += 2)
            for (int x = static_cast<int>(box.x); x < static_cast<int>(box.XMax()); x += 2) {
                Color32 p = a.At(x, y), q = b.At(x, y);
                sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
                n += 3;
            }
        return n ? static_cast<float>(sum / n) : 0.0f;
    }

    // Pixels in the box that became light and warm since `before`: the golden sparkles.
    static int Golden(const Shot& s, const Shot& before, const engine::Rect& box) {
        int n = 0;
        for (int y = static_cast<int>(box.y); y < static_cast<int>(box.YMax()); ++y)
            for (int x = static_cast<int>(box.x); x < static_cast<int>(box.XMax()); ++x) {
                Color32 c = s.At(x, y), b = before.At(x, y);
                int change = std::abs(c.r - b.r) + std::abs(c.g - b.g) + std::abs(c.b - b.b);
                if (change > 60 && c.r > 200 && c.g > 140 && c.b < c.r) ++n;
            }
        return n;
    }

    DressSceneController* house = nullptr;
    engine::Camera* cam = nullptr;
    engine::Vector3 spot;
};

TEST_F(FurnishingEffects, ThePlacedPiecesSparklesShowOverTheFloorAndEnd) {
    // Above the floor's furniture and its resident, who may walk about meanwhile.
    engine::Rect box = ScreenBox(spot + engine::Vector3{0, 1.25f, 0}, 2.5f, 1.25f);
    Shot before("FurnishingEffectBefore");
    ASSERT_TRUE(before.Draw());

    // As a piece plays it when it has grown into place: five times its own size, over the floor.
    engine::GameObject* fx =
        Utils::PlayEffect("Particles/FurnitureEffect", spot, engine::Vector3{5, 5, 5}, 3, nullptr);
    ASSERT_NE(fx, nullptr);
    Seconds(0.3f);
    Shot during("FurnishingEffectDuring");
    ASSERT_TRUE(during.Draw());
    // (Saving draws the current frame again, so the picture before is never saved here.)
    EXPECT_GT(Golden(during, before, box), 400) << during.Save();
    EXPECT_LT(Difference(during, before, ScreenBox(spot + engine::Vector3{0, 6, 0}, 1, 1)), 0.5f)
        << "the sparkles keep round the piece " << during.Save();

    Seconds(3.0f);
    Shot after("FurnishingEffectAfter");
    ASSERT_TRUE(after.Draw());
    EXPECT_LT(Difference(after, before, box), 0.5f) << after.Save();
}

TEST_F(FurnishingEffects, APieceFadesFromItsOldPictureToItsNewOne) {
    auto oldPicture = engine::Resources::Load<engine::Sprite>("Dress/Furniture/f002_old");
    auto newPicture = engine::Resources::Load<engine::Sprite>("Dress/Furniture/f002");
    ASSERT_NE(oldPicture, nullptr);
    ASSERT_NE(newPicture, nullptr);
    engine::GameObject* go = engine::GameObject::New("FadePiece");
    go->transform()->SetPosition(spot);
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->sortingOrder = 500;
    engine::Rect box = ScreenBox(spot + engine::Vector3{0, 0.5f, 0}, 2.0f, 0.45f);

    auto plain = [&](const std::shared_ptr<engine::Sprite>& picture, const char* name) {
        sr->sprite = picture;
        sr->sharedMaterial = nullptr;
        Frames(1);
        auto shot = std::make_unique<Shot>(name);
        EXPECT_TRUE(shot->Draw());
        return shot;
    };
    auto oldShot = plain(oldPicture, "FadePieceOld");
    auto newShot = plain(newPicture, "FadePieceNew");
    ASSERT_GT(Difference(*oldShot, *newShot, box), 5.0f) << "the two pictures differ where the probe looks";

    sr->sprite = newPicture;
    sr->sharedMaterial = engine::Resources::Load<engine::Material>("Materials/CrossFade");
    auto material = sr->GetMaterial();
    material->SetTexture("_SourceTex", oldPicture->texture);
    material->SetTexture("_TargetTex", newPicture->texture);
    struct Case {
        float value;
        const Shot* like;
    };
    for (Case c : {Case{0, oldShot.get()}, Case{0.5f, nullptr}, Case{1, newShot.get()}}) {
        SCOPED_TRACE(c.value);
        material->SetFloat("_Value", c.value);
        Frames(1);
        Shot shot("FadePiece" + std::to_string(static_cast<int>(c.value * 100)));
        ASSERT_TRUE(shot.Draw());
        if (c.like) {
            EXPECT_LT(Difference(shot, *c.like, box), 1.5f) << shot.Save();
        } else {
            float toOld = Difference(shot, *oldShot, box), toNew = Difference(shot, *newShot, box);
            EXPECT_GT(toOld, 1.5f) << shot.Save();
            EXPECT_GT(toNew, 1.5f) << shot.Save();
            EXPECT_NEAR(toOld, toNew, 0.5f * (toOld + toNew)) << "half way between " << shot.Save();
        }
    }
}

}  // namespace
