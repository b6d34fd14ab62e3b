// The home screen over the home scene on the shipped content: its play button starts the current level
// in the level scene, also after the win screen of a story's last level brought the player home.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MiniFramework/Map.h"
#include "MiniFramework/UIManager.h"
#include "data/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/DesktopPanels.h"
#include "game/GameFixture.h"
#include "game/LevelStart.h"
#include "screens/DecorationView.h"
#include "screens/HomeView.h"
#include "screens/RemunerationView.h"

namespace {

// Drives the home screen through taps on object paths and watches the active scene, the open
// windows and the static room id to see where each tap leads. The fixture's helpers wait for a
// state before they act, since scene switches and covers take frames to finish. Each test writes
// its progress into the shared user data before loading a scene, so that the scene starts from
// those values.
constexpr const char* kPlay = "UiRoot/HomeView(Clone)/ClickArea";

class HomeViewFlow : public gametest::GameTest {
protected:
    static std::string Active() {
        engine::Scene* scene = engine::SceneManager::GetActiveScene();
        return scene ? scene->Name() : "";
    }
    // The home screen over the home scene, once the scene's cover has gone.
    static bool WaitForHome() {
        // Checks the scene's name first, so a play button found while another scene is active does
        // not end the wait. Gives false when the time runs out, leaving the caller to assert on
        // it.
        return RunUntil(
            [] {
                if (Active() != "DressScene") return false;
                engine::GameObject* go = engine::GameObject::Find(kPlay);
                return go && go->ActiveInHierarchy();
            },
            10);
    }
    // Taps play and waits until the level scene has loaded the level.
    void PlayFromHome(int level) {
        // A failed ASSERT here leaves only this helper, not the test that called it, so steps
        // added after a call would still run.
        ASSERT_TRUE(WaitForHome()) << ErrorText();
        ASSERT_TRUE(Tap(kPlay)) << TapError();
        // Both conditions are needed: the room id is static and says nothing by itself about which
        // scene is active.
        ASSERT_TRUE(RunUntil([level] { return Active() == "GameScene" && Map::currRoomId == level; }, 10))
            << "level " << level << " did not start; scene " << Active() << ", level " << Map::currRoomId
            << "\n"
            << ErrorText();
        EXPECT_EQ(UIManager::GetWindow<HomeView>(), nullptr);
    }
};

TEST_F(HomeViewFlow, ThePlayButtonOfTheHomeSceneStartsTheCurrentLevel) {
    // The current level lies below the highest unlocked one, so starting 1003 instead of 1002
    // would fail the test.
    UserData::Single().SetMaxUnlockLevel(1003);
    UserData::Single().SetCurrLevel(1002);
    ASSERT_TRUE(LoadScene("DressScene"));
    // Without an open home screen the wait for its play button would run out.
    if (!UIManager::GetWindow<HomeView>()) UIManager::OpenWindow<HomeView>();
    PlayFromHome(1002);
}

TEST_F(HomeViewFlow, TheFurnishingEntryEndsItsGuideAndOpensFurnishingInPlaceOfTheHome) {
    UserData::Single().SetMaxUnlockLevel(1006);
    UserData::Single().SetCurrLevel(1006);
    UserData::Single().SetGuideActive(true);
    ASSERT_TRUE(LoadScene("DressScene"));
    ASSERT_TRUE(WaitForHome()) << ErrorText();
    ASSERT_TRUE(Tap("UiRoot/HomeView(Clone)/DecorationButton")) << TapError();
    Frames(1);
    EXPECT_FALSE(UserData::Single().GuideActive()) << "the furnishing guide is done with";
    EXPECT_EQ(UIManager::GetWindow<HomeView>(), nullptr);
    ASSERT_NE(UIManager::GetWindow<DecorationView>(), nullptr);
    EXPECT_TRUE(UIManager::GetWindow<DecorationView>()->IsActive);
}

TEST_F(HomeViewFlow, TheWinOfTheFirstStorysLastLevelLeadsHomeAndPlayGoesOn) {
    gametest::StandBefore(1003, -1);
    ASSERT_TRUE(LoadScene("GameScene"));
    int shown = 0;
    // Takes answer 1 at both choices; shown goes to 1, then 2, matching the choice being waited
    // for.
    for (int answer : {1, 1}) {
        ASSERT_TRUE(ReachChoice(++shown)) << "choice " << shown << " never came\n" << ErrorText();
        // The frames let a pause that begins with the choice take hold; otherwise the wait for a
        // time scale of 1 could pass too early.
        Frames(2);
        ASSERT_TRUE(RunUntil([] { return engine::Time::TimeScale() == 1.0f; }, 30))
            << "the advert never closed";
        ASSERT_TRUE(TapAnswer(answer)) << TapError();
    }
    ASSERT_TRUE(RunUntil([] { return UIManager::IsActiveWindow<RemunerationView>(); }, 90)) << ErrorText();
    ASSERT_TRUE(RunUntil([] { return !engine::GameObject::Find(engine::DesktopPanels::kAdvertName); }, 15));
    ASSERT_TRUE(Tap("UiRoot/RemunerationView(Clone)/btns/NoThanks")) << TapError();
    Frames(2);
    ASSERT_TRUE(RunUntil(
        [] {
            // The button can be active while the advert is still up, so the tap waits for both.
            engine::GameObject* go = engine::GameObject::Find("UiRoot/ResultBView(Clone)/btns/Continue");
            return go && go->ActiveInHierarchy() &&
                   !engine::GameObject::Find(engine::DesktopPanels::kAdvertName);
        },
        15));
    ASSERT_TRUE(Tap("UiRoot/ResultBView(Clone)/btns/Continue")) << TapError();
    ASSERT_TRUE(RunUntil([] { return Active() == "DressScene"; }, 5));
    Frames(1);
    if (!UIManager::GetWindow<HomeView>()) UIManager::OpenWindow<HomeView>();
    // Winning 1003 has moved the current level on to 1004, which play must now start.
    EXPECT_EQ(UserData::Single().CurrLevel(), 1004);
    ASSERT_TRUE(WaitForHome()) << ErrorText();
    ASSERT_TRUE(Tap(kPlay)) << TapError();
    if (!Map::HasStage(1004)) {
        // The second story's stages are not shipped yet: the home says so and stays.
        Frames(5);
        EXPECT_EQ(Active(), "DressScene");
        EXPECT_NE(UIManager::GetWindow<HomeView>(), nullptr);
        return;
    }
    ASSERT_TRUE(RunUntil([] { return Active() == "GameScene"; }, 10)) << ErrorText();
    Frames(2);
    EXPECT_EQ(Map::currRoomId, 1004);
}

}  // namespace
