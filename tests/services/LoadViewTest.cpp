/*
 * Runs the two loading screens inside the engine fixture and checks what they show and when they
 * end. LoadView::Create takes a callback, here one that raises the counter finished, and returns a
 * screen that fills its bar by itself; the ABTest_Init message ends it, or a timer does when the
 * client had already started. ResLoadView is driven from outside and shows the progress it is
 * handed. Both the message bus and the static flags are shared between tests, so they are renewed
 * around each one. Where a test must see that a screen is gone it holds an engine::Ref, which
 * turns false once the object is destroyed.
 */
#include "services/LoadView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MiniFramework/MsgHandle.h"
#include "data/Define.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/GdprInit.h"
#include "services/PellwickHelper.h"
#include "services/ResLoadView.h"
#include "support/EngineFixture.h"

namespace {

// The shipped templates on a 1080 x 1920 screen: the bar (800 wide) travels 800 * 0.5625 / 0.5598 units.
class LoadViewTest : public enginetest::EngineTest {
protected:
    // Comes to about 803.9 units, so the marker runs from -401.9 on an empty bar to +401.9 on a
    // full one.
    static constexpr float kTravel = 800.0f * (1080.0f / 1920.0f) / LoadView::ReferenceAspect;
    int finished = 0;

    void SetUp() override {
        EngineTest::SetUp();
        MiniFramework::MsgHandle::SetInstance(std::make_shared<MiniFramework::MsgHandle>());
        PellwickHelper::ResetStatics();
        GdprInit::ResetStatics();
        engine::ComponentRegistry::Register<LoadView>();
        engine::ComponentRegistry::Register<ResLoadView>();
        engine::Screen::SetResolution(1080, 1920);
    }
    void TearDown() override {
        PellwickHelper::ResetStatics();
        GdprInit::ResetStatics();
        EngineTest::TearDown();
        // The bus goes last, after the base teardown, so that code still running there finds one.
        MiniFramework::MsgHandle::SetInstance(nullptr);
    }
    LoadView* Make() {
        LoadView* view = LoadView::Create([this] { ++finished; });
        EXPECT_NE(view, nullptr);
        return view;
    }
    static float MarkerX(const LoadView& view) { return view.women->AnchoredPosition().x; }
    static void Announce() { MiniFramework::MsgHandle::Instance().Dispatcher(Define::Msg::ABTest_Init); }
};

TEST_F(LoadViewTest, TheBarFillsInThreeSecondsWithTheMarkerRidingOnIt) {
    engine::Ref<LoadView> view = Make();
    EXPECT_NEAR(view->width, kTravel, 0.01f);
    EXPECT_EQ(view->progressImg->FillAmount(), 0.0f);
    EXPECT_NEAR(MarkerX(*view), -kTravel / 2, 0.01f);
    EXPECT_FALSE(view->transform()->Find("LoadView/logo")->gameObject()->ActiveSelf());
    Seconds(1.5f);
    EXPECT_NEAR(view->progressImg->FillAmount(), 0.5f, 0.03f) << "a linear fill";
    // The marker is compared with the fill actually reached, not with 0.5, so the frame rounding
    // allowed for the fill does not loosen this check.
    EXPECT_NEAR(MarkerX(*view), kTravel * (view->progressImg->FillAmount() - 0.5f), 0.01f);
    Seconds(1.6f);
    EXPECT_EQ(view->progressImg->FillAmount(), 1.0f);
    EXPECT_NEAR(MarkerX(*view), kTravel / 2, 0.01f);
    EXPECT_EQ(finished, 0) << "the client has not started: the bus message finishes the screen";
    ASSERT_TRUE(view);
}

TEST_F(LoadViewTest, TheBusMessageFinishesOnceAndTheScreenGoesATenthLater) {
    engine::Ref<LoadView> view = Make();
    Seconds(1);
    Announce();
    // The second message comes while the screen still exists, in its last tenth of a second, and
    // must not run the callback again.
    Announce();
    EXPECT_EQ(finished, 1);
    Frames(2);
    EXPECT_TRUE(view) << "removed 0.1 s after the finish";
    Seconds(0.1f);
    EXPECT_FALSE(view);
    Announce();
    EXPECT_EQ(finished, 1);
}

TEST_F(LoadViewTest, AClientStartedBeforeTheScreenFinishesItASecondAfterTheBar) {
    struct Case {
        bool inited, checked;
        int finishedAfterFourSeconds;
    };
    // Both flags must be set for the timer to finish the screen: three seconds of bar plus one
    // second of waiting, so nothing at 3.9 s and the callback by 4.1 s. With one flag missing the
    // screen waits for the message.
    for (Case c : {Case{true, true, 1}, Case{true, false, 0}, Case{false, true, 0}}) {
        SCOPED_TRACE(std::to_string(c.inited) + std::to_string(c.checked));
        finished = 0;
        PellwickHelper::inited = c.inited;
        GdprInit::GDPRChecked = c.checked;
        engine::Ref<LoadView> view = Make();
        Seconds(3.9f);
        EXPECT_EQ(finished, 0);
        Seconds(0.2f);
        EXPECT_EQ(finished, c.finishedAfterFourSeconds);
        Announce();  // a late bus message finishes a waiting screen, never one that finished
        EXPECT_EQ(finished, 1);
        Seconds(0.2f);
        EXPECT_FALSE(view);
    }
}

TEST_F(LoadViewTest, AMissingTemplateIsLoggedAndGivesNoScreen) {
    // Replaces the template with an object that has a name and nothing else, so there is no
    // LoadView on it for Create to return.
    engine::Resources::AddBuiltIn(LoadView::TemplatePath, R"({"name": "Loading"})", ".json");
    engine::LogCapture logs;
    EXPECT_EQ(LoadView::Create([] {}), nullptr);
    EXPECT_TRUE(logs.Contains(engine::LogType::Error, "LoadView"));
}

TEST_F(LoadViewTest, ResLoadViewShowsProgressInWholePercentRoundedUp) {
    engine::GameObject* go = engine::InstantiatePath("UI/Prefab/ResLoadView");
    ASSERT_NE(go, nullptr);
    ResLoadView* view = go->GetComponent<ResLoadView>();
    ASSERT_NE(view, nullptr);
    EXPECT_NEAR(view->width, kTravel, 0.01f);
    struct Case {
        float progress;
        const char* text;
    };
    // 45.6 rounds up to 46 and 0.1 to 1. The 0.07 case guards the rounding: the float 0.07f lies
    // slightly above 0.07, so taking the ceiling of an exact product with 100 would show 8%.
    for (Case c :
         {Case{0.456f, "46%"}, Case{0, "0%"}, Case{0.001f, "1%"}, Case{0.07f, "7%"}, Case{1, "100%"}}) {
        SCOPED_TRACE(c.text);
        view->SetVaule(c.progress);
        EXPECT_EQ(view->tex->text(), c.text);
        EXPECT_FLOAT_EQ(view->progressImg->FillAmount(), c.progress);
        EXPECT_NEAR(view->women->AnchoredPosition().x, kTravel * (c.progress - 0.5f), 0.01f);
    }
}

}  // namespace
