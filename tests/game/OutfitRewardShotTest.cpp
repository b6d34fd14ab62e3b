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
using screenprobe::InLanguage;
using screenprobe::kLanguages;
using screenprobe::On;
using screenprobe::Shot;

constexpr Color32 kBrickRed(184, 73, 47, 255);
constexpr Color32 kCardCream(250, 236, 204, 255);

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
    // Each shown text in each language; the pictures named in `keep` are written for a person to look at.
    template <class Probe>
    void InEveryLanguage(engine::GameObject* root, const char* name, size_t texts, Probe probe) {
        for (const char* language : kLanguages) {
            SCOPED_TRACE(language);
            const std::vector<engine::Text*> shown = InLanguage(root, language);
            Frames(1);
            Shot shot(std::string(name) + "-" + language);
            ASSERT_TRUE(shot.Draw());
            EXPECT_EQ(shown.size(), texts);
            screenprobe::ExpectReadable(shot, shown);
            probe(shot);
            if (std::string(language) == "english" || std::string(language) == "japanese") shot.Save();
        }
    }
    // How much of the box is neither the card's cream nor the dimmed level: the outfit's picture.
    static float Drawn(const Shot& shot, const engine::Rect& box) {
        return 1.0f - shot.Share(box, kCardCream, 24);
    }
};

TEST_F(OutfitRewardShot, TheStoryOfferShowsTheOutfitsFigureTakeAndDecline) {
    OverLevel();
    auto* view = UIManager::OpenWindow<ChangeSkinView>(-1, {DressUpItemTemplate::Tem(6), 1003});
    ASSERT_NE(view, nullptr);
    Seconds(1);
    engine::GameObject* root = view->gameObject();
    // Title, subtitle, take it and decline.
    InEveryLanguage(root, "outfit-offer", 4u, [root](Shot& shot) {
        const engine::Rect figure = screenprobe::Part(On(root, "item"), 0.3f, 0.3f, 0.7f, 0.7f);
        EXPECT_GT(Drawn(shot, figure), 0.3f) << "the outfit's drawing " << shot.Save();
        const engine::Rect take = On(root, "btns/Change");
        EXPECT_GT(shot.Share(screenprobe::Part(take, 0.02f, 0.4f, 0.05f, 0.6f), kBrickRed, 16), 0.8f)
            << shot.Save();
    });
}

TEST_F(OutfitRewardShot, TheSideStoryRewardShowsTheOutfitsCard) {
    OverLevel();
    auto* view = UIManager::OpenWindow<ChangeSkinBranchView>(-1, {DressUpItemTemplate::Tem(18)});
    ASSERT_NE(view, nullptr);
    Seconds(1);
    engine::GameObject* root = view->gameObject();
    // Title, subtitle and continue.
    InEveryLanguage(root, "outfit-won", 3u, [root](Shot& shot) {
        const engine::Rect icon = screenprobe::Part(On(root, "item"), 0.3f, 0.3f, 0.7f, 0.7f);
        EXPECT_GT(Drawn(shot, icon), 0.3f) << "the outfit's icon " << shot.Save();
        const engine::Rect go = On(root, "btns/Change");
        EXPECT_GT(shot.Share(screenprobe::Part(go, 0.02f, 0.4f, 0.05f, 0.6f), kBrickRed, 16), 0.8f)
            << shot.Save();
    });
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
