#include "MiniFramework/API.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MiniFramework/ActionMap.h"
#include "MiniFramework/BlackView.h"
#include "MiniFramework/MiniFrameworkComponents.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/UIManager.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "screens/DressSceneController.h"
#include "support/EngineFixture.h"

namespace {

// Any open screen; the scene switch must close it.
class OpenScreen : public BaseView {
    ENGINE_COMPONENT(OpenScreen)
};

class APITest : public enginetest::EngineTest {
protected:
    int sceneChanges = 0;
    void SetUp() override {
        EngineTest::SetUp();
        MiniFramework::MsgHandle::SetInstance(std::make_shared<MiniFramework::MsgHandle>());
        RegisterMiniFrameworkComponents();
        UserData::Release();
        engine::ComponentRegistry::Register<OpenScreen>();
        engine::Resources::AddBuiltIn(
            "UI/Prefab/OpenScreen",
            R"({"name": "OpenScreen", "transform": {"type": "RectTransform"}, "components": [{"type": "OpenScreen"}]})",
            ".json");
        for (const char* name : {"GameScene", "DressScene", "GDPR"})
            engine::Resources::AddBuiltIn(std::string("Scenes/") + name, R"({"objects": []})", ".json");
        MiniFramework::MsgHandle::Instance().Add(
            Define::Msg::CHANGE_SCENE, MiniFramework::GllobalDelegate<>(this, [this] { ++sceneChanges; }));
    }
    void TearDown() override {
        ActionMap::ResetStatics();
        UserData::Release();
        EngineTest::TearDown();
    }
    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene()->Name(); }
};

TEST_F(APITest, StartGameGoesHomeOnlyPastTheFirstLevel) {
    const std::pair<int, const char*> cases[] = {
        {1001, "GameScene"}, {1002, "DressScene"}, {1050, "DressScene"}};
    for (const auto& [level, scene] : cases) {
        UserData::Single().SetMaxUnlockLevel(level);
        MiniFramework::API::StartGame();
        Frames(1);
        EXPECT_EQ(ActiveScene(), scene) << level;
    }
}

TEST_F(APITest, LoadSceneCoversTheScreenTellsTheBusAndClearsTheReviveFlag) {
    UserData::IsRelife = true;
    MiniFramework::API::LoadScene(MiniFramework::API::Scene::DRESSSCENE);
    EXPECT_EQ(sceneChanges, 1);
    EXPECT_FALSE(UserData::IsRelife);
    BlackView* cover = UIManager::GetWindow<BlackView>();
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(UIManager::IsActiveWindow<BlackView>());
    EXPECT_EQ(ActiveScene(), "Untitled") << "the scene changes on the next frame";
    Frames(1);
    EXPECT_EQ(ActiveScene(), "DressScene");
}

// What the bus listeners see at CHANGE_SCENE is what the other screens rely on: the old screens are
// gone and the cover is up; the revive flag and the home effect flag are cleared only after it.
TEST_F(APITest, LoadSceneRunsItsStepsInOrderAndOnlyHomeLeavesTheSideStory) {
    struct Case {
        MiniFramework::API::Scene scene;
        const char* name;
        bool stillInSideStory;
    };
    for (const Case& c : {Case{MiniFramework::API::Scene::GAMESCENE, "GameScene", true},
                          Case{MiniFramework::API::Scene::DRESSSCENE, "DressScene", false}}) {
        UIManager::OpenWindow<OpenScreen>();
        ActionMap::IsInBranch = true;
        UserData::IsRelife = true;
        DressSceneController::IsShowingEffect = true;
        bool tipOpen = true, coverUp = false, reliveSet = false;
        int owner = 0;
        MiniFramework::GllobalDelegate<> watch(&owner, [&] {
            tipOpen = UIManager::GetWindow<OpenScreen>() != nullptr;
            coverUp = UIManager::IsActiveWindow<BlackView>();
            reliveSet = UserData::IsRelife;
        });
        MiniFramework::MsgHandle::Instance().Add(Define::Msg::CHANGE_SCENE, watch);
        MiniFramework::API::LoadScene(c.scene);
        MiniFramework::MsgHandle::Instance().Remove(Define::Msg::CHANGE_SCENE, watch);
        EXPECT_FALSE(tipOpen) << c.name << ": screens are closed before the bus hears of the change";
        EXPECT_TRUE(coverUp) << c.name << ": the cover is up before the bus hears of it";
        EXPECT_TRUE(reliveSet) << c.name << ": the flags are cleared after the message";
        EXPECT_FALSE(UserData::IsRelife);
        EXPECT_FALSE(DressSceneController::IsShowingEffect);
        EXPECT_EQ(ActionMap::IsInBranch, c.stillInSideStory) << c.name;
        Frames(1);
        EXPECT_EQ(ActiveScene(), c.name);
    }
}

TEST_F(APITest, TheConsentPageReportsARunningLevelAsLeftButNotAnEndedOne) {
    for (bool over : {false, true}) {
        engine::SceneManager::LoadScene("GameScene");
        Frames(1);
        UserData::Single().SendGameStartYk(0);
        ASSERT_TRUE(UserData::Single().IsOnGame());
        ActionMap::isGameover = over;
        MiniFramework::API::LoadGDPR();
        // The level-end report is what ends the level's session.
        EXPECT_EQ(UserData::Single().IsOnGame(), over) << (over ? "ended level" : "running level");
        EXPECT_EQ(sceneChanges, 0) << "no scene-change message for the consent page";
        Frames(1);
        EXPECT_EQ(ActiveScene(), "GDPR");
    }
}

}  // namespace
