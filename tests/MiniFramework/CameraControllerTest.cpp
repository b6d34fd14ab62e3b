/*
 * Runs a camera controller on simulated time and checks its position, size, cover alpha and
 * follow-up counts at chosen moments. Tests build a camera with MakeCamera, start an effect, step
 * the engine with Seconds or Frames and then read the result, so a check depends on the sum of the
 * time stepped before it. Effects take a delay and a duration, and the readings sit a little
 * before and after the computed ends. Follow-ups made by Count share one counter in the fixture;
 * where effects must be told apart, a test counts some of them in local variables.
 */
#include "MiniFramework/CameraController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MiniFramework/CameraFadeAction.h"
#include "MiniFramework/CameraMovementAction.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/present/OverlayContext.h"
#include "support/EngineFixture.h"

using engine::Vector3;
using MiniFramework::CameraController;
using MiniFramework::CameraFadeAction;
using MiniFramework::CameraMovementAction;
using MiniFramework::MoveDriveType;

namespace {

// Differs from 18, the design size that Adatp applies, so the start view cannot be mistaken for an
// adapted one.
constexpr float kStartSize = 20;
// Differs from the starting points of the moves below, so a camera still waiting for its delay can
// be told from one that has jumped to its move's start.
const Vector3 kStartPos{1, 2, -50};

// The default tolerance suits a camera at rest. Readings taken in the middle of a move need a
// wider one, since the camera covers some distance within a single frame.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A story camera on the design's own screen (rate 1) unless a test sets another one first.
class CameraControllerTest : public enginetest::EngineTest {
protected:
    void Configure(engine::EngineOptions& o) override {
        o.screenWidth = 1526;
        o.screenHeight = 2726;
    }

    CameraController* MakeCamera() {
        engine::GameObject* go = engine::GameObject::New("StoryCamera");
        // Size and position are set before the controller is added, so that it finds them as the
        // start view that ResetPos goes back to.
        go->AddComponent<engine::Camera>()->orthographicSize = kStartSize;
        go->transform()->SetLocalPosition(kStartPos);
        return go->AddComponent<CameraController>();
    }
    static float Size(CameraController* c) { return c->Mycamera()->orthographicSize; }
    static Vector3 Pos(CameraController* c) { return c->GetPos(); }

    int calls = 0;
    // The callback captures the fixture and adds to the one counter, so several uses within a test
    // are summed.
    CameraController::FollowUp Count() {
        return [this] { ++calls; };
    }
};

TEST_F(CameraControllerTest, SizesAdaptSoEveryScreenShowsTheDesignWidth) {
    struct Case {
        int width, height;
        float rate;
    };
    // The rate is the screen's aspect ratio divided by the design's: 1080/2340 is 0.4615,
    // 1526/2726 is 0.5598, and their quotient is 0.8245. A narrower screen gives a rate below 1
    // and so a larger camera size.
    for (const Case& c :
         std::vector<Case>{{1526, 2726, 1.0f}, {1080, 2340, 0.8245f}, {1080, 1920, 1.0048f}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The resolution has to be in place before the camera is made, because the rate is checked
        // straight after, with no frame in between.
        engine::Screen::SetResolution(c.width, c.height);
        CameraController* camera = MakeCamera();
        EXPECT_NEAR(camera->CameraSizeRate, c.rate, 1e-4f);
        EXPECT_EQ(CameraController::Instanse(), camera);

        camera->Adatp();
        const float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
        // An orthographic size is half the visible height, so twice the size times the aspect is
        // the visible width. At 1080x2340 the size becomes 18 / 0.8245 = 21.83, and 2 * 21.83 *
        // 0.4615 gives 20.15, the same as 36 * 0.5598 on the design's screen.
        EXPECT_NEAR(2 * Size(camera) * aspect, 2 * 18 * 1526.0f / 2726.0f, 1e-3f) << "the design's width";

        camera->SetCameraSize(10);
        EXPECT_NEAR(Size(camera), 10 / camera->CameraSizeRate, 1e-4f);
        camera->SizeTo(nullptr, 10, 12, 0.5f, 0);
        Seconds(0.6f);
        EXPECT_NEAR(Size(camera), 12 / camera->CameraSizeRate, 1e-4f) << "zoom targets are design sizes";

        camera->SetPos({7, 7, -50});
        camera->ResetPos();
        ExpectNear(Pos(camera), kStartPos);
        EXPECT_NEAR(Size(camera), kStartSize / camera->CameraSizeRate, 1e-4f)
            << "the start view is a design size too";
        // Destroyed at once rather than at the end of a frame, so the next round's camera does not
        // share the scene with this one.
        engine::Object::DestroyImmediate(camera->gameObject());
    }
}

TEST_F(CameraControllerTest, MoveWaitsItsDelayJumpsToTheStartAndCallsItsFollowUpOnceAtTheEnd) {
    CameraController* camera = MakeCamera();
    // The move takes 2 s after a delay of 0.5 s, so it ends at 2.5 s. The readings fall at 0.4,
    // 1.5, 2.7 and 3.7 s.
    camera->MoveTo(Count(), {0, 0, -50}, {3, 4, -50}, 2, 0.5f);
    Seconds(0.4f);
    ExpectNear(Pos(camera), kStartPos);
    Seconds(1.1f);  // 1.5 s: half way, linear
    // One of the two seconds has passed, which gives half of {3, 4}. The y value changes by 2
    // units a second, so 0.15 allows for 0.075 s of frame rounding.
    ExpectNear(Pos(camera), {1.5f, 2, -50}, 0.15f);
    EXPECT_EQ(calls, 0);
    Seconds(1.2f);
    ExpectNear(Pos(camera), {3, 4, -50});
    EXPECT_EQ(calls, 1);
    Seconds(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(CameraControllerTest, ZeroDurationMoveCompletesOnTheNextTweenUpdate) {
    CameraController* camera = MakeCamera();
    camera->MoveTo(Count(), {0, 0, -50}, {5, 5, -50}, 0, 0);
    Frames(3);
    ExpectNear(Pos(camera), {5, 5, -50});
    EXPECT_EQ(calls, 1);
}

TEST_F(CameraControllerTest, ALaterMoveCutsTheRunningOneShortAndDropsItsFollowUp) {
    CameraController* camera = MakeCamera();
    int first = 0;
    camera->MoveTo([&] { ++first; }, {0, 0, -50}, {10, 0, -50}, 2, 0);
    camera->MoveTo(Count(), {0, 5, -50}, {0, 8, -50}, 1, 1);  // its delay ends while the first runs
    // The second move starts at 1 s and ends at 2 s, which is also when the first would have
    // ended. Waiting until 3 s shows that the first one's follow-up is dropped and not merely
    // late.
    Seconds(3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(calls, 1);
    ExpectNear(Pos(camera), {0, 8, -50});
}

// Camera nodes: by time or by speed, the follow-up carried by whichever effect ends last.
TEST_F(CameraControllerTest, CameraNodeRunsItsFollowUpsOnceWhenItsLastEffectEnds) {
    struct Case {
        const char* name;
        MoveDriveType mode;
        const char *speed, *from, *to;
        float d, sourceSize, targetSize;
        float endsAt;
        Vector3 endPos;
    };
    // Speed 3:4 has length 5, so the 10 units from 0:0 to 6:8 take 2 s although d is 0. From 0:0
    // to 3:4 the move takes 1 s, and there the size change, which runs for d = 3 s, decides when
    // the node ends.
    const std::vector<Case> cases{
        {"time with size", MoveDriveType::TIME_POSITION, "", "0:0", "3:4", 2, 5, 6, 2, {3, 4, -50}},
        {"speed 3:4 over 10 units",
         MoveDriveType::SPEED_POSITION,
         "3:4",
         "0:0",
         "6:8",
         0,
         0,
         0,
         2,
         {6, 8, -50}},
        {"size outlasts a fast move",
         MoveDriveType::SPEED_POSITION,
         "3:4",
         "0:0",
         "3:4",
         3,
         5,
         6,
         3,
         {3, 4, -50}},
        {"size only", MoveDriveType::TIME_POSITION, "", "", "", 1, 5, 6, 1, kStartPos},
        {"one-part positions keep the camera's y",
         MoveDriveType::TIME_POSITION,
         "",
         "0",
         "4",
         1,
         0,
         0,
         1,
         {4, kStartPos.y, -50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraController* camera = MakeCamera();
        // The counter belongs to the fixture and would otherwise carry over from the previous
        // case.
        calls = 0;
        CameraMovementAction node;
        node.moveDriveType = c.mode;
        node.Speed = c.speed;
        node.SourcePos = c.from;
        node.TargetPos = c.to;
        node.d = c.d;
        node.SourceSize = c.sourceSize;
        node.TargetSize = c.targetSize;
        node.de = 0.5f;
        ASSERT_TRUE(camera->PlayMovement(node, Count()));
        // Stops 0.15 s before the expected end, and the next step goes 0.15 s past it. For the
        // first case that means no call at 2.35 s and one call at 2.65 s.
        Seconds(0.5f + c.endsAt - 0.15f);
        EXPECT_EQ(calls, 0);
        Seconds(0.3f);
        EXPECT_EQ(calls, 1);
        ExpectNear(Pos(camera), c.endPos);
        // Equal sizes mean that the node has no size effect. Those cases use 0 for both, while the
        // camera keeps its own size, so comparing with the target would fail.
        if (c.targetSize != c.sourceSize) {
            EXPECT_NEAR(Size(camera), c.targetSize, 1e-4f);
        }
        Seconds(2);
        EXPECT_EQ(calls, 1) << "once, not once per effect";
        engine::Object::DestroyImmediate(camera->gameObject());
    }
}

TEST_F(CameraControllerTest, CameraNodesThatStartNothingAreRefusedAndLogged) {
    CameraController* camera = MakeCamera();
    // Has a target but no source position, and its sizes stay at their equal defaults, so no
    // effect is left to start.
    CameraMovementAction noStart;
    noStart.TargetPos = "3:4";
    CameraMovementAction noSpeed;
    noSpeed.moveDriveType = MoveDriveType::SPEED_POSITION;
    noSpeed.SourcePos = "0:0";
    noSpeed.TargetPos = "3:4";
    // With zero speed the move from 0:0 to 3:4 would have no finite duration.
    noSpeed.Speed = "0:0";
    CameraFadeAction sameAlpha;
    sameAlpha.SourceAlpha = sameAlpha.TargetAlpha = 0.5f;

    engine::LogCapture log;
    EXPECT_FALSE(camera->PlayMovement(noStart, Count()));
    EXPECT_FALSE(camera->PlayMovement(noSpeed, Count()));
    EXPECT_FALSE(camera->PlayFade(sameAlpha, Count()));
    // Three nodes are refused but two errors are expected, so one of the refusals is silent.
    EXPECT_EQ(log.Count(engine::LogType::Error), 2u);
    // A refused node must not run its follow-up later either: after a false result the caller
    // cannot count on being called back.
    Seconds(1);
    EXPECT_EQ(calls, 0);
    ExpectNear(Pos(camera), kStartPos);
}

TEST_F(CameraControllerTest, ShakeMovesOnlyAlongXAndEndsWhereItStarted) {
    CameraController* camera = MakeCamera();
    camera->ShakeTo(0.5f);
    // Just short of the 0.5 s passed to ShakeTo, which acts as a delay: the camera has not moved
    // yet.
    Seconds(0.45f);
    ExpectNear(Pos(camera), kStartPos);
    float widest = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        // Sampled frame by frame and kept as a maximum, because a single reading could catch the
        // shake as it passes through its middle position.
        widest = std::max(widest, std::abs(Pos(camera).x - kStartPos.x));
        EXPECT_FLOAT_EQ(Pos(camera).y, kStartPos.y);
        EXPECT_FLOAT_EQ(Pos(camera).z, kStartPos.z);
    }
    EXPECT_GT(widest, 0.1f);
    EXPECT_LE(widest, 1.5f + 1e-3f);
    Seconds(0.3f);
    ExpectNear(Pos(camera), kStartPos);
}

TEST_F(CameraControllerTest, OpeningFadeThenAFadeShowsTheCoverAndRemovesItAtOnceWhenDone) {
    CameraController* camera = MakeCamera();
    EXPECT_FLOAT_EQ(camera->FadeAlpha, 1);
    Seconds(4.2f);
    EXPECT_FLOAT_EQ(camera->FadeAlpha, 0) << "the level opens out of black";
    EXPECT_FALSE(camera->IsFading);

    CameraFadeAction node;
    node.de = 0.5f;
    node.d = 1;
    node.SourceAlpha = 0;
    node.TargetAlpha = 1;
    ASSERT_TRUE(camera->PlayFade(node, Count()));
    // The fade waits 0.5 s and then runs for 1 s. The readings at 0.4, 1.0 and 1.6 s fall before
    // it, halfway through it and after it.
    Seconds(0.4f);
    EXPECT_FALSE(camera->IsFading);
    Seconds(0.6f);  // half way
    EXPECT_TRUE(camera->IsFading);
    EXPECT_NEAR(camera->FadeAlpha, 0.5f, 0.1f);
    Seconds(0.6f);
    EXPECT_FALSE(camera->IsFading) << "the cover goes as the fade completes, though opaque";
    EXPECT_FLOAT_EQ(camera->FadeAlpha, 1);
    EXPECT_EQ(calls, 1);
}

// Records what a hook draws on top of the frame.
class RecordingOverlay : public engine::OverlayContext {
public:
    struct Draw {
        engine::Rect rect, uv;
        engine::Color tint;
    };
    std::vector<Draw> draws;
    int ScreenWidth() const override { return 1526; }
    int ScreenHeight() const override { return 2726; }
    // Fills are ignored, so draws holds textured draws and nothing else.
    void FillRect(engine::Rect, engine::Color) override {}
    void FillScreen(engine::Color) override {}
    void DrawTexture(engine::Rect rect, const std::shared_ptr<engine::Texture>&, engine::Color tint,
                     engine::Rect uv) override {
        // The order follows the fields of Draw, where uv comes before tint, and not the order of
        // the parameters.
        draws.push_back({rect, uv, tint});
    }
    SDL_Renderer* Renderer() const override { return nullptr; }
    int PixelWidth() const override { return 1526; }
    int PixelHeight() const override { return 2726; }
};

TEST_F(CameraControllerTest, TheCoverIsDrawnOverTheWholeScreenOnlyWhileAFadeRuns) {
    CameraController* camera = MakeCamera();
    camera->FadeTexture = std::make_shared<engine::Texture2D>(400, 200);  // wider than the screen
    RecordingOverlay overlay;
    camera->OnOverlayDraw(&overlay);
    EXPECT_TRUE(overlay.draws.empty()) << "the opening fade draws nothing";

    camera->FadeTo(Count(), 0, 1, 1, 0);
    Seconds(0.5f);
    camera->OnOverlayDraw(&overlay);
    ASSERT_EQ(overlay.draws.size(), 1u);
    // Refers to an element inside draws, so it must not be used after the clear() further down.
    const RecordingOverlay::Draw& d = overlay.draws[0];
    EXPECT_EQ(d.rect, engine::Rect(0, 0, 1526, 2726));
    EXPECT_NEAR(d.tint.a, camera->FadeAlpha, 1e-6f);
    EXPECT_GT(d.tint.a, 0.2f);
    // Covering, not stretched: only the texture's middle part, as tall as it is.
    EXPECT_NEAR(d.uv.height, 1, 1e-6f);
    // Scaled to the screen's height of 2726, the 400x200 texture would be 5452 wide. The screen
    // shows 1526 of that, about 0.28 of the width, centred on 0.5.
    EXPECT_NEAR(d.uv.width, (1526.0f / 2726) / 2, 1e-4f);
    EXPECT_NEAR(d.uv.x + d.uv.width / 2, 0.5f, 1e-4f);

    Seconds(0.7f);
    overlay.draws.clear();
    camera->OnOverlayDraw(&overlay);
    camera->OnOverlayDraw(nullptr);  // headless: nothing to draw into
    EXPECT_TRUE(overlay.draws.empty()) << "gone once the fade completed";
}

TEST_F(CameraControllerTest, ResetDataDropsRunningAndWaitingEffectsAndGoesBackToTheSavedPlace) {
    CameraController* camera = MakeCamera();
    Seconds(4.2f);  // past the opening fade, which nothing stops
    camera->SetPos({2, 3, -50});
    // Saved after SetPos, so the place to return to is {2, 3, -50} and not the start position.
    camera->SavePlayPos();
    int moved = 0, faded = 0;
    camera->MoveTo([&] { ++moved; }, {0, 0, -50}, {9, 9, -50}, 1, 0);
    camera->FadeTo([&] { ++faded; }, 0, 1, 1, 0);
    camera->SizeTo(Count(), 5, 9, 1, 2);  // still waiting for its delay
    Seconds(0.5f);
    camera->ResetData();
    // The last effect would have ended 3 s after it was requested. This wait reaches 3.5 s, so any
    // effect that survived the reset would have called its follow-up by now.
    Seconds(3);
    EXPECT_EQ(moved + faded + calls, 0);
    ExpectNear(Pos(camera), {2, 3, -50});
    EXPECT_FLOAT_EQ(Size(camera), kStartSize);
    EXPECT_FALSE(camera->IsFading);
    // The reset sets the alpha to 1 instead of leaving it near 0.5, where the running fade was cut
    // off.
    EXPECT_FLOAT_EQ(camera->FadeAlpha, 1);
}

TEST_F(CameraControllerTest, TowardPosIsAnOffsetFromTheStartPosition) {
    CameraController* camera = MakeCamera();
    // The start {1, 2, -50} plus this offset gives {2, 1, -50}. Reading it back takes the start
    // off again.
    camera->SetTowardPos({1, -1, 0});
    ExpectNear(Pos(camera), kStartPos + Vector3(1, -1, 0));
    ExpectNear(camera->TowardPos(), {1, -1, 0});
}

}  // namespace
