// The outfit reward popups drawn off screen over a level, in every language of the text table: their
// texts stand out and fit, the outfit's picture shows on its card and the buttons keep their colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/UIManager.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "data/tables/DressUpItemTemplate.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/world/Animator.h"
#include "engine/world/Renderer.h"
#include "game/GameFixture.h"
#include "game/ScreenProbe.h"
#include "screens/ChangeSkinBranchView.h"
#include "screens/ChangeSkinView.h"
#include "screens/DecorationView.h"
#include "screens/DressSceneController.h"
#include "screens/Room.h"

namespace {

using engine::Color32;
using screenprobe::InEveryLanguage;
using screenprobe::On;
using screenprobe::Shot;

constexpr Color32 kBrickRed(184, 73, 47, 255);
constexpr Color32 kCardCream(250, 236, 204, 255);
// The pictures written for a person to look at.
const std::initializer_list<std::string_view> kKept = {"english", "japanese"};

class OutfitRewardShot : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Screen::SetResolution(1080, 2340);
    }
    void OverLevel() {
        ASSERT_TRUE(LoadScene("GameScene"));
        ASSERT_TRUE(ReachChoice(1)) << ErrorText();
        Seconds(1);
    }
    // The outfit's picture on the card (what is neither the card's cream nor the dimmed level), and the
    // brick red of the button below it, in every language.
    static void ExpectOutfitAndButton(engine::GameObject* root, const char* name, size_t texts,
                                      const char* picture) {
        InEveryLanguage(
            root, name, texts,
            [root, picture](Shot& shot) {
                const engine::Rect card = screenprobe::Part(On(root, "item"), 0.3f, 0.3f, 0.7f, 0.7f);
                EXPECT_GT(1.0f - shot.Share(card, kCardCream, 24), 0.3f) << picture << " " << shot.Save();
                const engine::Rect button = On(root, "btns/Change");
                EXPECT_GT(shot.Share(screenprobe::Part(button, 0.02f, 0.4f, 0.05f, 0.6f), kBrickRed, 16),
                          0.8f)
                    << shot.Save();
            },
            kKept);
    }
};

TEST_F(OutfitRewardShot, TheStoryOfferShowsTheOutfitsFigureTakeAndDecline) {
    OverLevel();
    auto* view = UIManager::OpenWindow<ChangeSkinView>(-1, {DressUpItemTemplate::Tem(6), 1003});
    ASSERT_NE(view, nullptr);
    Seconds(1);
    // Title, subtitle, take it and decline.
    ExpectOutfitAndButton(view->gameObject(), "outfit-offer", 4u, "the outfit's drawing");
}

TEST_F(OutfitRewardShot, TheSideStoryRewardShowsTheOutfitsCard) {
    OverLevel();
    auto* view = UIManager::OpenWindow<ChangeSkinBranchView>(-1, {DressUpItemTemplate::Tem(18)});
    ASSERT_NE(view, nullptr);
    Seconds(1);
    // Title, subtitle and continue.
    ExpectOutfitAndButton(view->gameObject(), "outfit-won", 3u, "the outfit's icon");
}

TEST_F(OutfitRewardShot, TheHomeFloorsResidentWearsTheOutfitPutOn) {
    UserData& user = UserData::Single();
    user.SetMaxUnlockLevel(1004);
    user.SetCurrLevel(1004);
    user.UnlockedFloor(1);
    ASSERT_TRUE(LoadScene("DressScene"));
    Frames(2);
    DressSceneController* controller = DressSceneController::Instanse();
    ASSERT_NE(controller, nullptr);
    controller->IntoDressByFloorNumber();
    Frames(1);
    UIManager::CloseWindow<DecorationView>(true);
    controller->Focus(1);
    Seconds(1.5f);
    Room* room = controller->Floor(1)->GetComponent<Room>();
    ASSERT_TRUE(room && room->NpcAnimator);
    auto* resident = room->NpcAnimator->GetComponent<engine::Renderer>();
    ASSERT_NE(resident, nullptr);
    const engine::Bounds b = resident->GetBounds();
    engine::Camera* camera = controller->ControlCamera.Get();
    const engine::Vector3 lo = camera->WorldToScreenPoint(b.Min());
    const engine::Vector3 hi = camera->WorldToScreenPoint(b.Max());
    // Her coat, a little below her middle.
    const engine::Rect coat =
        screenprobe::Part({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, 0.4f, 0.4f, 0.6f, 0.5f);
    Shot trench("home-outfit01");
    ASSERT_TRUE(trench.Draw());
    const Color32 before = trench.Ground(coat);
    trench.Save();
    MiniFramework::MsgHandle::Instance().Dispatcher(Define::Msg::CHANGE_SKIN, 6);
    Frames(1);
    Shot other("home-outfit06");
    ASSERT_TRUE(other.Draw());
    other.Save();
    EXPECT_FALSE(screenprobe::Near(other.Ground(coat), before, 20)) << trench.Save() << " " << other.Save();
}

}  // namespace
