/*
 * Checks the framework's scene switches and the placing of the cross promotion against a running
 * test engine. The fixture registers empty scenes and a screen that does nothing, and counts the
 * CHANGE_SCENE messages on a fresh bus; the tests set static game state, call the API and let a
 * frame pass before they look at the active scene. The promotion test swaps in a view that records
 * its arguments, so the computed position, size and angle can be compared as numbers.
 */
#include "MiniFramework/API.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "MiniFramework/ActionMap.h"
#include "MiniFramework/BlackView.h"
#include "MiniFramework/MiniFrameworkComponents.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/UIManager.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/world/Camera.h"
#include "screens/DressSceneController.h"
#include "services/CrossPromoInterface.h"
#include "services/CrossPromoView.h"
#include "support/EngineFixture.h"

namespace {

// Any open screen; the scene switch must close it.
class OpenScreen : public BaseView {
    ENGINE_COMPONENT(OpenScreen)
};

// Base of both test groups. The statics it touches outlive a test, so TearDown puts ActionMap and
// UserData back before the engine goes.
class APITest : public enginetest::EngineTest {
protected:
    int sceneChanges = 0;
    void SetUp() override {
        EngineTest::SetUp();
        // A fresh bus drops the listeners of an earlier test, whose owners are gone.
        MiniFramework::MsgHandle::SetInstance(std::make_shared<MiniFramework::MsgHandle>());
        RegisterMiniFrameworkComponents();
        UserData::Release();
        engine::ComponentRegistry::Register<OpenScreen>();
        engine::Resources::AddBuiltIn(
            "UI/Prefab/OpenScreen",
            R"({"name": "OpenScreen", "transform": {"type": "RectTransform"}, "components": [{"type": "OpenScreen"}]})",
            ".json");
        // Empty scenes under the names the API loads; the tests look only at which one is active.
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

// Level 1001 is the first: a player still on it goes straight to the game, while 1002 and 1050
// start in the dress scene.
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

// The message, the cleared flag and the cover are there as soon as LoadScene returns; only the
// switch itself needs a frame.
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
        // Each starts at the opposite of the value expected below, so a message that never arrives
        // fails the test.
        bool tipOpen = true, coverUp = false, reliveSet = false;
        // Its address serves as the delegate's owner, apart from the fixture's own listener, which
        // is added with this.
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
        // The side story survives a switch to GameScene and ends with the one to DressScene.
        EXPECT_EQ(ActionMap::IsInBranch, c.stillInSideStory) << c.name;
        Frames(1);
        EXPECT_EQ(ActiveScene(), c.name);
    }
}

// A running level has its session closed by LoadGDPR, so IsOnGame turns false; with isGameover set
// the session is left alone and IsOnGame stays true. Hence the expected value equals over in both
// rounds.
TEST_F(APITest, TheConsentPageReportsARunningLevelAsLeftButNotAnEndedOne) {
    for (bool over : {false, true}) {
        // Loaded through the engine, not the API, so that it adds nothing to sceneChanges.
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

// A channel view that is ready or not and keeps what it was asked to show.
class RecordingCrossPromo : public CrossPromoInterface {
public:
    explicit RecordingCrossPromo(bool ready) : ready_(ready) {}
    bool IsReady() override { return ready_; }
    void Show(float x, float y, float width, float height, float rotation) override {
        shown.push_back({x, y, width, height, rotation});
    }
    void Hide() override {}
    void ShowFeedList(float, float, float, float, const std::string&) override {}
    void HideFeedList() override {}
    std::vector<std::array<float, 5>> shown;

private:
    bool ready_;
};

// Uses a 1000 by 2000 screen: with unequal sides, a share taken of the wrong side gives a wrong
// number and shows.
class CrossPromoShowTest : public APITest {
protected:
    void SetUp() override {
        APITest::SetUp();
        engine::Screen::SetResolution(1000, 2000);
        CrossPromoView::ResetStatics();
        UserData::CrossPos = 0;
    }
    void TearDown() override {
        CrossPromoView::ResetStatics();
        APITest::TearDown();
    }
    // An object drawn at the screen point (pixels from the bottom left), through the UI camera when
    // there is one.
    static engine::Transform* At(const char* name, engine::Vector3 screen) {
        engine::Transform* t = engine::GameObject::New(name)->transform();
        const engine::Camera* camera = UIManager::UiCamera();
        // Turns the wanted pixel into a world point, so the object is back on that pixel when the
        // camera projects it.
        t->SetPosition(camera ? camera->ScreenToWorldPoint(screen) : screen);
        return t;
    }
    // tran gives the centre, 250 of 1000 and 500 of 2000, so a quarter each way. a to b is 300
    // pixels wide, a to c 200 high, and the 30 degree turn is expected to arrive as -30.
    static void ShowAt(int pos) {
        engine::Transform* tran = At("tran", {250, 500, 0});
        tran->SetEulerAngles({0, 0, 30});
        MiniFramework::API::ShowNewCrossForCenterBottomHop(pos, tran, At("a", {100, 100, 0}),
                                                           At("b", {400, 100, 0}), At("c", {100, 300, 0}));
    }
};

TEST_F(CrossPromoShowTest, AReadyViewShowsOverItsPlaceAndEveryShowIsReported) {
    ShowAt(4);  // no holder: nothing, not even a report
    EXPECT_EQ(UserData::CrossPos, 0);

    CrossPromoView::Init();
    ShowAt(5);  // a holder without a view is not ready: only the report
    EXPECT_EQ(UserData::CrossPos, 5);

    auto view = std::make_unique<RecordingCrossPromo>(true);
    // The raw pointer is taken before the move, because the holder owns the view afterwards.
    RecordingCrossPromo* recorded = view.get();
    CrossPromoView::_instance->_crossPromoImpl = std::move(view);
    ShowAt(6);
    EXPECT_EQ(UserData::CrossPos, 6);
    ASSERT_EQ(recorded->shown.size(), 1u);
    const std::array<float, 5>& s = recorded->shown[0];
    EXPECT_FLOAT_EQ(s[0], 0.25f);   // centre x as a share of the width
    EXPECT_FLOAT_EQ(s[1], 0.25f);   // and y of the height
    EXPECT_FLOAT_EQ(s[2], 300.0f);  // a to b
    EXPECT_FLOAT_EQ(s[3], 200.0f);  // a to c
    EXPECT_NEAR(s[4], -30.0f, 1e-3f);

    // Bought away, adverts show no promotion either.
    UserData::Single().RemoveAds();
    // CrossPos keeps the 6 of the earlier show, so after RemoveAds not even the report is made.
    ShowAt(7);
    EXPECT_EQ(recorded->shown.size(), 1u);
    EXPECT_EQ(UserData::CrossPos, 6);
}

}  // namespace
