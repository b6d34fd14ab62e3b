#include "MiniFramework/TalkView.h"

#include <gtest/gtest.h>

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
        engine::Texture2D picture(4, 4);
        std::vector<uint8_t> png = picture.EncodeToPNG();
        engine::Resources::AddBuiltIn("UI/Emoji/smile", std::string(png.begin(), png.end()), ".png");

        engine::GameObject* cameraObject = engine::GameObject::New("StoryCamera");
        cameraObject->AddComponent<engine::Camera>()->orthographicSize = 5;
        cameraObject->transform()->SetLocalPosition({0, 0, -50});
        cameraObject->AddComponent<MiniFramework::CameraController>();
        actor = engine::GameObject::New("Detective")->transform();
        actor->SetPosition({1, -2, 0});
    }

    TalkView* Open(const std::string& speech, float segmentTime, bool flip = false) {
        return UIManager::OpenWindow<TalkView>(-1, {speech, actor, segmentTime, flip});
    }
    static TalkView* Bubble() { return UIManager::GetWindow<TalkView>(); }
    static bool Shows(TalkView* view, const std::string& text) {
        return view->tip->gameObject()->ActiveSelf() && view->tip->text() == text;
    }
    static bool ShowsEmoji(TalkView* view) {
        return view->tipImg->gameObject()->ActiveSelf() && !view->tip->gameObject()->ActiveSelf() &&
               view->tipImg->sprite != nullptr;
    }
    static void ExpectAt(TalkView* view, Vector3 world) {
        Vector3 at = view->transform()->Position();
        EXPECT_NEAR(at.x, 540 + 234 * world.x, 0.01f);
        EXPECT_NEAR(at.y, 1170 + 234 * world.y, 0.01f);
        EXPECT_NEAR(at.z, 0, 1e-3f);
    }

    engine::Transform* actor = nullptr;
};

TEST_F(TalkViewTest, SegmentsShowInTurnAndTheBubbleClosesItselfAfterTheLast) {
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
    TalkView* view = Open("$Hello there:0:1.5_2:1#99999#$Bye:0:0_1", 1);
    Frames(1);
    EXPECT_TRUE(Shows(view, "Hello there")) << "literal text is shown unchanged";
    EXPECT_FLOAT_EQ(view->bg->LocalScale().x, -1);
    ExpectAt(view, Vector3(1, -2, 0) + Vector3(1.5f, 2, 0));

    Seconds(1.05f);
    EXPECT_TRUE(Shows(view, "undefined")) << "a text id without text";
    EXPECT_FLOAT_EQ(view->bg->LocalScale().x, 1) << "mirroring is per segment";
    actor->SetPosition({4, 0, 0});
    Frames(1);
    ExpectAt(view, Vector3(4, 0, 0) + Vector3(1.5f, 2, 0));  // follows its actor, keeping the offset

    Seconds(1);
    EXPECT_TRUE(Shows(view, "Bye"));
    ExpectAt(view, Vector3(4, 0, 0) + Vector3(0, 1, 0));
    engine::Object::DestroyImmediate(actor->gameObject());
    Frames(2);
    ExpectAt(view, Vector3(4, 1, 0));  // stays where it was last placed
}

TEST_F(TalkViewTest, MirroredBubbleKeepsItsTextOneHundredBelowItsPlaceHoweverOftenReopened) {
    TalkView* view = Open("$a", 5, true);
    const Vector3 original = view->OriginalPos;
    for (int i = 0; i < 2; ++i) Open("$b", 5, true);
    EXPECT_EQ(view->tip->transform()->LocalPosition(), original - Vector3(0, 100, 0));
    EXPECT_FLOAT_EQ(view->bg->LocalScale().y, -1);
    Open("$c", 5, false);
    EXPECT_EQ(view->tip->transform()->LocalPosition(), original);
    EXPECT_FLOAT_EQ(view->bg->LocalScale().y, 1);
}

// Two sequences used to run side by side on one bubble: the old speech kept writing into it and closed
// it when it ended.
TEST_F(TalkViewTest, OpeningAgainWhileASpeechRunsReplacesThatSpeech) {
    TalkView* view = Open("$old one:0:3_3#$old two", 2);
    Seconds(1);
    ASSERT_EQ(Open("$new", 5), view) << "one bubble at a time";
    Frames(1);
    EXPECT_TRUE(Shows(view, "new"));
    ExpectAt(view, Vector3(1, -2, 0) + Vector3(0, 7.1f, 0));  // the new speech starts from the default offset
    Seconds(4.5f);  // past where the old speech would have shown its second segment and closed
    EXPECT_EQ(Bubble(), view);
    EXPECT_TRUE(Shows(view, "new"));
    Seconds(1);
    EXPECT_EQ(Bubble(), nullptr);
}

TEST_F(TalkViewTest, HidingTheBubbleStopsItsSpeech) {
    TalkView* view = Open("$one#$two", 1);
    Frames(1);
    UIManager::CloseWindow<TalkView>(false);
    Seconds(3);
    EXPECT_EQ(Bubble(), view) << "hidden, not destroyed";
    EXPECT_FALSE(view->IsActive);
    EXPECT_TRUE(view->tip->text() == "one");
}

}  // namespace
