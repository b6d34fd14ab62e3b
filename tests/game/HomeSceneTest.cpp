// The home scene reached the way a returning player reaches it: a relaunch after the first story's
// opening levels boots into the house, with the scene switch's cover gone and the home screen asked for.
#include <gtest/gtest.h>

#include <string>

#include "MiniFramework/API.h"
#include "MiniFramework/BlackView.h"
#include "MiniFramework/UIManager.h"
#include "data/Common.h"
#include "data/LocalizatioTex.h"
#include "data/UserData.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"
#include "game/ScreenProbe.h"
#include "screens/DressSceneController.h"

namespace {

using engine::Color32;
using screenprobe::Shot;

class HomeScene : public gametest::GameTest {
protected:
    static std::string Active() {
        engine::Scene* scene = engine::SceneManager::GetActiveScene();
        return scene ? scene->Name() : "";
    }
};

TEST_F(HomeScene, RelaunchPastTheFirstLevelBootsIntoTheDrawnHouse) {
    engine::Screen::SetResolution(1080, 2340);
    UserData::Single().SetMaxUnlockLevel(1003);
    UserData::Single().SetCurrLevel(1003);
    // What a new start reads back from the store.
    UserData::Release();
    engine::LogCapture log;
    MiniFramework::API::StartGame();
    ASSERT_TRUE(RunUntil([] { return Active() == "DressScene"; }, 5)) << Active();
    Seconds(1.0f);
    DressSceneController* house = DressSceneController::Instanse();
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->FloorCount(), 5);

    // The cover of the scene switch has faded away.
    if (BlackView* cover = UIManager::GetWindow<BlackView>()) {
        ASSERT_TRUE(cover->BG);
        EXPECT_FLOAT_EQ(cover->BG->color.a, 0.0f);
    }
    // The home screen was opened by class (or asked for, while its template is missing).
    EXPECT_TRUE(UIManager::Find("HomeView") != nullptr || log.Contains("UI/Prefab/HomeView"));

    Shot shot("HomeSceneRelaunch");
    ASSERT_TRUE(shot.Draw());
    const Color32 black(engine::Color{0, 0, 0, 1});
    // The whole screen is far from black, and the hall's wall at the left edge is a light colour.
    const engine::Rect screen(0, 0, 1080, 2340);
    EXPECT_LT(shot.Share(screen, black, 20), 0.2f) << shot.Save();
    const engine::Rect wall = screenprobe::Part(screen, 0.02f, 0.55f, 0.2f, 0.7f);
    EXPECT_GT(screenprobe::Luminance(shot.Ground(wall)), 0.4f) << shot.Save();
}

TEST_F(HomeScene, TheLockLabelOfALockedFloorReadsInEveryLanguage) {
    engine::Screen::SetResolution(1080, 2340);
    UserData::Single().SetMaxUnlockLevel(1003);
    ASSERT_TRUE(LoadScene("DressScene"));
    Seconds(1.0f);
    DressSceneController* house = DressSceneController::Instanse();
    ASSERT_NE(house, nullptr);
    UIManager::CloseAllWindows(true);
    engine::Transform* floor = house->Floor(3);
    ASSERT_NE(floor, nullptr);
    engine::Transform* label = floor->Find("DoorNode/LockNode/Canvas/Free");
    ASSERT_NE(label, nullptr);
    auto* text = label->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    // The camera right over the locked floor, as furnishing shows it.
    engine::Vector3 at = house->OriginPos;
    at.y += floor->Find("CameraLerpPos")->Position().y - house->Floor(1)->Find("CameraLerpPos")->Position().y;
    house->ControlCamera->transform()->SetPosition(at);
    for (const char* language : screenprobe::kLanguages) {
        SCOPED_TRACE(language);
        std::string words = Common::GetString("10043", language);
        words.replace(words.find("{0}"), 3, "-1");
        LocalizatioTex::SetTex(text, words, language);
        Frames(1);
        Shot shot(std::string("HomeSceneLock-") + language);
        ASSERT_TRUE(shot.Draw());
        EXPECT_TRUE(shot.Readable(*text)) << shot.Save();
    }
}

}  // namespace
