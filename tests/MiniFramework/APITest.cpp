#include "MiniFramework/API.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MiniFramework/BlackView.h"
#include "MiniFramework/MiniFrameworkComponents.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/UIManager.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Resources.h"
#include "support/EngineFixture.h"

namespace {

class APITest : public enginetest::EngineTest {
protected:
    int sceneChanges = 0;
    void SetUp() override {
        EngineTest::SetUp();
        MiniFramework::MsgHandle::SetInstance(std::make_shared<MiniFramework::MsgHandle>());
        RegisterMiniFrameworkComponents();
        UserData::Release();
        for (const char* name : {"GameScene", "DressScene"})
            engine::Resources::AddBuiltIn(std::string("Scenes/") + name, R"({"objects": []})", ".json");
        MiniFramework::MsgHandle::Instance().Add(
            Define::Msg::CHANGE_SCENE, MiniFramework::GllobalDelegate<>(this, [this] { ++sceneChanges; }));
    }
    void TearDown() override {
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

}  // namespace
