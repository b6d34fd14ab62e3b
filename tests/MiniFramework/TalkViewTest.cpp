/*
 * Drives the speech bubble through whole speeches: the order and timing of its segments, its place
 * beside a moving or destroyed actor, and its layout at the screen's edges. Tests open the window
 * through UIManager with a speech string, step time, then compare the widgets with expected text
 * or pixel positions. In a speech '#' parts the segments, and ':' parts a segment's text, delay,
 * offset and mirror. One bubble serves all openings, so several tests reopen it to see what
 * carries over. SetUp must create the story camera and the actor first, since the bubble's place
 * is derived from both.
 */
#include "MiniFramework/TalkView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "MiniFramework/CameraController.h"
#include "MiniFramework/MiniFrameworkComponents.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/world/Sprite.h"
#include "engine/world/Texture2D.h"
#include "support/EngineFixture.h"
#include "support/ScreenRect.h"

namespace {

using engine::Vector3;

constexpr const char* kTextId = "10000";
constexpr const char* kTextIdEnglish = "Click too often, please try again later!";

// The story camera (size 5 at the origin) on the default 1080 x 2340 screen shows 234 pixels a unit; the
// UI root is an overlay canvas, whose world units are screen pixels.
class TalkViewTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MiniFramework::MsgHandle::SetInstance(std::make_shared<MiniFramework::MsgHandle>());
        RegisterMiniFrameworkComponents();
        // The content doesn't matter, only that it decodes as a PNG, so a blank 4 x 4 texture is
        // encoded. The path is the one that the segment "@smile" resolves to.
        engine::Texture2D picture(4, 4);
        std::vector<uint8_t> png = picture.EncodeToPNG();
        engine::Resources::AddBuiltIn("UI/Emoji/smile", std::string(png.begin(), png.end()), ".png");

        engine::GameObject* cameraObject = engine::GameObject::New("StoryCamera");
        // The size is half the visible height, so 2340 pixels cover 10 units, which gives the 234
        // pixels a unit.
        cameraObject->AddComponent<engine::Camera>()->orthographicSize = 5;
        cameraObject->transform()->SetLocalPosition({0, 0, -50});
        cameraObject->AddComponent<MiniFramework::CameraController>();
        actor = engine::GameObject::New("Detective")->transform();
        actor->SetPosition({1, -2, 0});
    }

    // The order of the arguments is fixed: speech, actor, seconds per segment, flip. Calling it
    // again while the bubble is open returns the same view with the new speech.
    TalkView* Open(const std::string& speech, float segmentTime, bool flip = false) {
        return UIManager::OpenWindow<TalkView>(-1, {speech, actor, segmentTime, flip});
    }
    static TalkView* Bubble() { return UIManager::GetWindow<TalkView>(); }
    // Both conditions are needed, because a hidden label keeps its last text.
    static bool Shows(TalkView* view, const std::string& text) {
        return view->tip->gameObject()->ActiveSelf() && view->tip->text() == text;
    }
    // The sprite is checked too, since an active image without one would mean the picture wasn't
    // loaded.
    static bool ShowsEmoji(TalkView* view) {
        return view->tipImg->gameObject()->ActiveSelf() && !view->tip->gameObject()->ActiveSelf() &&
               view->tipImg->sprite != nullptr;
    }
    // The world's origin lies at the screen's centre, (540, 1170). An actor at (1, -2) with no
    // offset is expected at (774, 702).
    static void ExpectAt(TalkView* view, Vector3 world) {
        Vector3 at = view->transform()->Position();
        EXPECT_NEAR(at.x, 540 + 234 * world.x, 0.01f);
        EXPECT_NEAR(at.y, 1170 + 234 * world.y, 0.01f);
        EXPECT_NEAR(at.z, 0, 1e-3f);
    }

    // Where a part of the bubble is on screen, in pixels.
    static engine::Rect OnScreen(engine::Transform* part) { return enginetest::ScreenRect(part).value(); }
    // Shrinks outer by margin on each side and allows 0.01 pixel of rounding. It returns an
    // AssertionResult so that a failure prints both rectangles.
    static ::testing::AssertionResult Inside(const engine::Rect& inner, const engine::Rect& outer,
                                             float margin) {
        constexpr float kEps = 0.01f;
        if (inner.x >= outer.x + margin - kEps && inner.XMax() <= outer.XMax() - margin + kEps &&
            inner.y >= outer.y + margin - kEps && inner.YMax() <= outer.YMax() - margin + kEps)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "[" << inner.x << "," << inner.y << " " << inner.width << "x" << inner.height << "] is not "
               << margin << " inside [" << outer.x << "," << outer.y << " " << outer.width << "x"
               << outer.height << "]";
    }

    engine::Transform* actor = nullptr;
};

TEST_F(TalkViewTest, SegmentsShowInTurnAndTheBubbleClosesItselfAfterTheLast) {
    // The first text shows from 0.5 to 2.5 s and stays up through the second delay; the emoji
    // shows from 3.0 to 5.0 s. The checks sit 0.1 to 0.4 s from these changes to leave room for
    // frame steps.
    TalkView* view = Open(std::string(kTextId) + ":0.5#@smile", 2);
    ASSERT_NE(view, nullptr);
    Seconds(0.4f);
    EXPECT_FALSE(Shows(view, kTextIdEnglish));
    Seconds(0.2f);
    EXPECT_TRUE(Shows(view, kTextIdEnglish)) << "a text id shows in the player's language";
    EXPECT_FALSE(view->tipImg->gameObject()->ActiveSelf());
    Seconds(2.3f);  // 2.9 s
    EXPECT_TRUE(Shows(view, kTextIdEnglish));
    Seconds(0.2f);  // 3.1 s: the emoji inherits the delay of 0.5
    EXPECT_TRUE(ShowsEmoji(view));
    Seconds(1.8f);  // 4.9 s
    EXPECT_EQ(Bubble(), view);
    Seconds(0.3f);
    EXPECT_EQ(Bubble(), nullptr) << "closed and destroyed after the last segment";
}

TEST_F(TalkViewTest, LiteralTextMissingTextOffsetAndMirrorOfEachSegment) {
    // The middle segment gives only a text id. It takes over the delay of 0 and the offset 1.5_2
    // from the first segment, but not its mirror flag.
    TalkView* view = Open("$Hello there:0:1.5_2:1#99999#$Bye:0:0_1", 1);
    Frames(1);
    EXPECT_TRUE(Shows(view, "Hello there")) << "literal text is shown unchanged";
    EXPECT_FLOAT_EQ(view->bg->LocalScale().x, -1);
    // The offset is in world units and is added to the actor's position before the change to
    // pixels.
    ExpectAt(view, Vector3(1, -2, 0) + Vector3(1.5f, 2, 0));

    // Segments last 1 s here, so 1.05 s is just inside the second one.
    Seconds(1.05f);
    EXPECT_TRUE(Shows(view, "undefined")) << "a text id without text";
    EXPECT_FLOAT_EQ(view->bg->LocalScale().x, 1) << "mirroring is per segment";
    actor->SetPosition({4, 0, 0});
    Frames(1);
    ExpectAt(view, Vector3(4, 0, 0) + Vector3(1.5f, 2, 0));  // follows its actor, keeping the offset

    Seconds(1);
    EXPECT_TRUE(Shows(view, "Bye"));
    // The last segment's own offset 0_1 replaces the inherited one, which puts the bubble at (4,
    // 1, 0).
    ExpectAt(view, Vector3(4, 0, 0) + Vector3(0, 1, 0));
    // Destroyed at once while the bubble still follows it, so the next frames run without an
    // actor.
    engine::Object::DestroyImmediate(actor->gameObject());
    Frames(2);
    ExpectAt(view, Vector3(4, 1, 0));  // stays where it was last placed
}

TEST_F(TalkViewTest, MirroredBubbleKeepsItsTextOneHundredBelowItsPlaceHoweverOftenReopened) {
    // The label is lowered by 100 from the stored OriginalPos, not from where it stands. Otherwise
    // the three flipped openings would leave it 300 lower.
    TalkView* view = Open("$a", 5, true);
    const Vector3 original = view->OriginalPos;
    for (int i = 0; i < 2; ++i) Open("$b", 5, true);
    EXPECT_EQ(view->tip->transform()->LocalPosition(), original - Vector3(0, 100, 0));
    EXPECT_FLOAT_EQ(view->bg->LocalScale().y, -1);
    // An opening without flip has to undo both the shift and the scale, because the same bubble is
    // used again.
    Open("$c", 5, false);
    EXPECT_EQ(view->tip->transform()->LocalPosition(), original);
    EXPECT_FLOAT_EQ(view->bg->LocalScale().y, 1);
}

// Two sequences used to run side by side on one bubble: the old speech kept writing into it and closed
// it when it ended.
TEST_F(TalkViewTest, OpeningAgainWhileASpeechRunsReplacesThatSpeech) {
    // The old speech has an offset of its own, 3_3, so a leftover would show in the position check
    // below. It would run for 4 s in all.
    TalkView* view = Open("$old one:0:3_3#$old two", 2);
    Seconds(1);
    ASSERT_EQ(Open("$new", 5), view) << "one bubble at a time";
    Frames(1);
    EXPECT_TRUE(Shows(view, "new"));
    ExpectAt(view, Vector3(1, -2, 0) + Vector3(0, 7.1f, 0));  // the new speech starts from the default offset
    Seconds(4.5f);  // past where the old speech would have shown its second segment and closed
    EXPECT_EQ(Bubble(), view);
    EXPECT_TRUE(Shows(view, "new"));
    // 5.5 s after the reopening, past the 5 s that the new segment lasts.
    Seconds(1);
    EXPECT_EQ(Bubble(), nullptr);
}

TEST_F(TalkViewTest, HidingTheBubbleStopsItsSpeech) {
    TalkView* view = Open("$one#$two", 1);
    Frames(1);
    UIManager::CloseWindow<TalkView>(false);
    // The speech would have needed only 2 s. Had it gone on, the label would now read "two" or the
    // bubble would be destroyed.
    Seconds(3);
    EXPECT_EQ(Bubble(), view) << "hidden, not destroyed";
    EXPECT_FALSE(view->IsActive);
    EXPECT_TRUE(view->tip->text() == "one");
}

// ---- the bubble's layout ----

constexpr const char* kLongSpeech =
    "$Who took the golden acorn from the mantelpiece? Somebody in this very room did, and I mean to find out "
    "who it was before the tea gets cold.";

TEST_F(TalkViewTest, BodyGrowsToHoldItsWholeTextAndFramesAnEmoji) {
    TalkView* view = Open("$Hi", 5);
    Frames(2);
    const engine::Rect small = OnScreen(view->bg.Get());
    EXPECT_GE(small.width, TalkView::kMinBodyWidth);
    EXPECT_LT(small.width, 300) << "a short text has a small bubble";

    Open(kLongSpeech, 5);
    Frames(2);
    const engine::Rect body = OnScreen(view->bg.Get()), text = OnScreen(view->tip->transform());
    const engine::TextMetrics lines = view->tip->Measure();
    EXPECT_GE(lines.lines.size(), 4u);
    EXPECT_TRUE(lines.AllShown()) << "no line is cut";
    // The short text fills one line and this one at least four, so the body must grow by three
    // lines or more, each taller than the font size.
    EXPECT_GT(body.height, small.height + 3 * lines.fontSize);
    EXPECT_TRUE(Inside(text, body, 30)) << "padding on every side";

    // Chinese keeps its large size, however long the speech: the bubble grows instead.
    TalkView::ApplyLanguageLook(*view->tip, "chinese");
    Open("$是谁拿走了壁炉上的金橡子？就是这个房间里的某个人，我一定要在茶凉之前找出来！", 5);
    Frames(2);
    const engine::TextMetrics chinese = view->tip->Measure();
    // The look was set on the label directly, and opening the bubble again hasn't reset it.
    EXPECT_EQ(chinese.fontSize, 50);
    EXPECT_GE(chinese.lines.size(), 3u);
    EXPECT_TRUE(chinese.AllShown());
    EXPECT_TRUE(Inside(OnScreen(view->tip->transform()), OnScreen(view->bg.Get()), 30));

    Open("@smile", 5);
    Frames(2);
    EXPECT_TRUE(ShowsEmoji(view));
    EXPECT_TRUE(Inside(OnScreen(view->tipImg->transform()), OnScreen(view->bg.Get()), 30));
    // The body shrinks back after the long speech: at most 150 for the picture plus the padding
    // above and below, with 1 pixel to spare.
    EXPECT_LT(OnScreen(view->bg.Get()).height, 150 + 2 * TalkView::kPaddingY + 1);
}

// A speaker's place and the two independent ways to turn the bubble. flip is a window argument
// that turns it upside down; mirror is a field of the speech that swaps left and right.
struct EdgeCase {
    const char* name;
    Vector3 speaker;  // world; the camera shows x -2.3 to 2.3 and y -5 to 5
    bool flip = false;
    bool mirror = false;
};

class TalkViewEdgeTest : public TalkViewTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(TalkViewEdgeTest, BodyStaysOnScreenAboveTheAnswersWithItsTailTowardsTheSpeaker) {
    const EdgeCase& c = GetParam();
    actor->SetPosition(c.speaker);
    // Mirror is the fourth field, so delay and offset must be written out before it. They repeat
    // the defaults, 0 and 0_7.1, so the mirrored cases differ from the plain ones in nothing else.
    TalkView* view = Open(std::string(kLongSpeech) + (c.mirror ? ":0:0_7.1:1" : ""), 5, c.flip);
    Frames(2);
    const engine::Rect body = OnScreen(view->bg.Get());
    // Pixel y grows upwards, so the allowed area starts at the top of the answers and ends at the
    // screen's upper edge.
    const engine::Rect screen{0, TalkView::kAnswerAreaTop, 1080, 2340 - TalkView::kAnswerAreaTop};
    EXPECT_TRUE(Inside(body, screen, TalkView::kScreenMargin));
    EXPECT_TRUE(Inside(OnScreen(view->tip->transform()), body, 30));
    EXPECT_TRUE(view->tip->Measure().AllShown());

    // The tail's base lies on the body's edge, clear of its rounded corners, and its tip under the
    // speaker as far as the edge reaches.
    const engine::Rect tail = OnScreen(view->tail.Get());
    const Vector3 tip = view->tail->Position();
    // The same mapping as in ExpectAt: a speaker at x 2.3 is at pixel 1078.2, almost on the right
    // edge of 1080.
    const float speakerX = 540 + 234 * c.speaker.x;
    constexpr float kBaseInset = 8;  // of the tail's picture, on both sides
    EXPECT_GE(tail.x + kBaseInset, body.x + TalkView::kCornerRadius - 0.5f);
    EXPECT_LE(tail.XMax() - kBaseInset, body.XMax() - TalkView::kCornerRadius + 0.5f);
    // How far the tip may go along the edge: the corner radius plus 6 pixels in from either side.
    const float reachLo = body.x + TalkView::kCornerRadius + 6,
                reachHi = body.XMax() - TalkView::kCornerRadius - 6;
    // kTailRight is kept free on both sides, so the condition holds for either lean. Only then
    // must the tip match the speaker exactly; nearer the ends only the side is compared.
    if (speakerX > reachLo + TalkView::kTailRight && speakerX < reachHi - TalkView::kTailRight) {
        EXPECT_NEAR(tip.x, speakerX, 0.5f);
    } else {
        EXPECT_EQ(tip.x < body.Center().x, speakerX < body.Center().x)
            << "the tail leans to the speaker's side";
    }
    if (c.flip) {
        EXPECT_GT(tip.y, body.YMax()) << "a mirrored bubble hangs below its tail";
    } else {
        EXPECT_LT(tip.y, body.y);
    }
    // The mirror flips the tail's lean: its base on the other side of its tip.
    EXPECT_EQ(tail.Center().x < tip.x, c.mirror);
}

// With the default offset a speaker at y 4 would put the bubble at 11.1, far above the visible 5,
// so the body must be pushed back in. The flipped speakers stand below the visible area, and there
// the body must stay clear of the answers. The x values of 2.3 and -2.3 test the tail where it
// can't reach the speaker.
INSTANTIATE_TEST_SUITE_P(
    Speakers, TalkViewEdgeTest,
    ::testing::Values(EdgeCase{"Middle", {0, -2, 0}}, EdgeCase{"LeftEdge", {-2.3f, -2, 0}},
                      EdgeCase{"RightEdge", {2.3f, -2, 0}},
                      EdgeCase{"RightEdgeMirrored", {2.3f, -2, 0}, false, true},
                      EdgeCase{"LeftEdgeMirrored", {-2.3f, -2, 0}, false, true}, EdgeCase{"Top", {0, 4, 0}},
                      EdgeCase{"TopRightCorner", {2.3f, 5, 0}}, EdgeCase{"LowFlipped", {0.5f, -8, 0}, true},
                      EdgeCase{"BottomLeftFlipped", {-2.3f, -12, 0}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
