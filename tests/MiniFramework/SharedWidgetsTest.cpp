// The toast, the white flash, the cover, the tip, the scrolling band and the render rigs.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MiniFramework/BlackView.h"
#include "MiniFramework/MaskView.h"
#include "MiniFramework/MessageBox.h"
#include "MiniFramework/MiniFrameworkComponents.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/RenderTexManager.h"
#include "MiniFramework/Roll.h"
#include "MiniFramework/TipBox.h"
#include "MiniFramework/UIManager.h"
#include "data/Define.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/world/Camera.h"
#include "support/EngineFixture.h"

namespace {

// Installs a new MsgHandle for each test, so a message dispatched in one test goes through a
// handle that no earlier test used.
class SharedWidgetsTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MiniFramework::MsgHandle::SetInstance(std::make_shared<MiniFramework::MsgHandle>());
        RegisterMiniFrameworkComponents();  // the engine registers its own UI kinds at Init
    }
    static float Y(const engine::Ref<MessageBox>& box) { return box->transform()->LocalPosition().y; }
};

TEST_F(SharedWidgetsTest, ToastsRiseTogetherAndRemoveThemselves) {
    // Held through Ref, which turns false once the toast is destroyed; a raw pointer couldn't be
    // tested after that.
    engine::Ref<MessageBox> a(MessageBox::Create("first"));
    engine::Ref<MessageBox> b(MessageBox::Create("second"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->transform()->Parent(), UIManager::UiRoot());
    EXPECT_EQ(a->gameObject()->name, "MessageBox");
    EXPECT_TRUE(a->gameObject()->CompareTag("MessageBox"));
    EXPECT_EQ(a->transform()->Find("Text")->gameObject()->GetComponent<engine::Text>()->text(), "first");
    float start = Y(a);
    // Toasts aren't stacked: both start at the same height, and the equal heights later show that
    // neither pushes the other.
    EXPECT_EQ(Y(b), start);

    Seconds(0.75f);
    // 0.75 s is half of the 1.5 s rise, where a linear move would have covered 100 of the 200
    // units.
    EXPECT_GT(Y(a), start + 100);  // the default ease is ahead of linear halfway
    EXPECT_LT(Y(a), start + 200);
    EXPECT_EQ(Y(a), Y(b));
    // 1.45 s in, the toast is still there; the next step goes to 1.55 s, just past its end.
    Seconds(0.7f);
    ASSERT_TRUE(a);
    Seconds(0.1f);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
}

TEST_F(SharedWidgetsTest, SceneChangeRemovesARisingToastAtOnce) {
    engine::Ref<MessageBox> box(MessageBox::Create("bye"));
    ASSERT_TRUE(box);
    Seconds(0.5f);
    float y = Y(box);
    // The tween handle is copied before the message, so its state can be checked whatever becomes
    // of the toast.
    engine::Tween rise = box->MoveTween;
    MiniFramework::MsgHandle::Instance().Dispatcher(Define::Msg::CHANGE_SCENE);
    EXPECT_FALSE(rise.IsActive());  // killed, not completed
    EXPECT_FALSE(rise.IsComplete());
    // The toast can still be read here because its removal only shows after the next frame. An
    // unchanged height proves that the tween didn't jump to its end.
    EXPECT_EQ(Y(box), y);
    Frames(1);
    EXPECT_FALSE(box);
}

TEST_F(SharedWidgetsTest, FlashCallsBackOnceAtFullWhiteThenFadesAndGoes) {
    constexpr float kStep = 0.125f;  // exact in binary
    int calls = 0, calledAt = 0, frame = 0;
    // The callback captures frame by reference and notes the step it ran in, which is why frame is
    // declared outside the loop.
    engine::Ref<MaskView> mask(MaskView::ShowMask([&] { ++calls, calledAt = frame; }));
    ASSERT_TRUE(mask);
    std::vector<float> alphas;
    for (frame = 1; frame <= 6; ++frame) {
        Frames(1, kStep);
        alphas.push_back(mask->img->color.a);
    }
    // Rise 1 - 2t over 0.5 s; on the frame after it ends the callback runs and the fall 2t starts at
    // 0.3 s less this frame.
    const std::vector<float> expected{0.25f, 0.5f, 0.75f, 1.0f, 0.35f, 0.1f};
    // Frame 1 leaves 0.375 s of the rise, so alpha is 1 - 2 * 0.375 = 0.25. Frame 5 leaves 0.3 -
    // 0.125 = 0.175 s of the fall, so alpha is 0.35. The sizes must agree before the loop indexes
    // both lists.
    ASSERT_EQ(alphas.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(alphas[i], expected[i], 1e-5) << "frame " << i + 1;
    EXPECT_EQ(calls, 1);
    // Alpha reaches 1 on frame 4, so the callback comes one frame after full white is first shown.
    EXPECT_EQ(calledAt, 5);
    ASSERT_TRUE(mask);
    // The seventh step uses up the last 0.05 s of the fall, and the mask removes itself.
    Frames(1, kStep);
    EXPECT_FALSE(mask);
    EXPECT_EQ(calls, 1);
}

TEST_F(SharedWidgetsTest, CoverFadesOnlyWhenAskedAndStaysFaded) {
    BlackView* cover = UIManager::OpenWindow<BlackView>(-1, {true});
    ASSERT_NE(cover, nullptr);
    ASSERT_TRUE(cover->BG);
    EXPECT_EQ(cover->BG->color, engine::Color::Black());  // the template's look, fading from it
    Seconds(0.25f);
    EXPECT_GT(cover->BG->color.a, 0.0f);
    EXPECT_LT(cover->BG->color.a, 1.0f);
    // 0.55 s in all; the fade is over by now and has left the cover fully clear.
    Seconds(0.3f);
    EXPECT_EQ(cover->BG->color, engine::Color::Clear());

    // Reopening returns the same window. With false it neither fades nor goes back to black, so it
    // keeps the clear colour of the first run.
    EXPECT_EQ(UIManager::OpenWindow<BlackView>(-1, {false}), cover);
    Seconds(0.5f);
    EXPECT_EQ(cover->BG->color, engine::Color::Clear());
}

TEST_F(SharedWidgetsTest, OneTipFollowsThePointer) {
    // The root canvas fits 1080 wide, so the default 1080 x 2340 screen is one unit a pixel.
    engine::Input::SetMousePosition({640, 1220});
    // The pointer is set and a frame stepped before Create, because the position is checked right
    // after it with no frame in between.
    Frames(1);
    TipBox* tip = TipBox::Create("look");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(TipBox::ins.Get(), tip);
    EXPECT_EQ(tip->text->text(), "look");
    // Positions count from the screen's centre at (540, 1170): 640 - 540 = 100 and 1220 - 1170 =
    // 50.
    EXPECT_NEAR(tip->transform()->LocalPosition().x, 100, 1e-3);
    EXPECT_NEAR(tip->transform()->LocalPosition().y, 50, 1e-3);

    engine::Input::SetMousePosition({540, 1170});
    Frames(1);
    // A second Create reuses the living tip, replacing its text and moving it to the pointer, now
    // at the centre.
    EXPECT_EQ(TipBox::Create("again"), tip);
    EXPECT_EQ(tip->text->text(), "again");
    EXPECT_NEAR(tip->transform()->LocalPosition().x, 0, 1e-3);

    // Taken before Destroy, since the raw pointer can't tell afterwards whether the tip is gone.
    engine::Ref<TipBox> ref(tip);
    TipBox::Destroy();
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(TipBox::ins);
}

TEST_F(SharedWidgetsTest, BandChildrenWrapToTheFarSideOnlyPastMinus200) {
    engine::GameObject* band = engine::GameObject::New("band");
    engine::Transform* near = engine::GameObject::New("near", band->transform())->transform();
    engine::Transform* far = engine::GameObject::New("far", band->transform())->transform();
    near->SetLocalPosition({-199, 5, 0});
    far->SetLocalPosition({0, 5, 0});
    auto* roll = band->AddComponent<Roll>();
    roll->speed = 60;  // 2 units in a 1/30 s frame

    Frames(1);
    // The step takes -199 to -201, past the limit, and 360 is added: -201 + 360 = 159. The
    // overshoot of 1 is kept, so spacing between children survives the wrap.
    EXPECT_NEAR(near->LocalPosition().x, 159, 1e-3);
    EXPECT_NEAR(far->LocalPosition().x, -2, 1e-3);
    EXPECT_EQ(near->LocalPosition().y, 5);
}

TEST_F(SharedWidgetsTest, RenderRigsSpreadOutAndTexturesAreTwiceTheImage) {
    // Registered in memory before the manager builds its first rig. The test looks up both
    // children by name: "Cam" for the camera and "point" as the place for the entity.
    engine::Resources::AddBuiltIn("Prefabs/Render", R"({"name": "Render", "children": [
        {"name": "Cam", "components": [{"type": "Camera"}]}, {"name": "point"}]})",
                                  ".json");
    auto* manager = MiniFramework::RenderTexManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(MiniFramework::RenderTexManager::GetInstance(), manager);
    EXPECT_EQ(manager->transform()->Position(), engine::Vector3(100, 100, 0));
    // Two rigs go first, so the image gets the one named "3" and its sideways offset from the
    // manager can be seen.
    manager->CreateRender();
    manager->CreateRender();

    auto* imageGo = engine::GameObject::NewWith<engine::RectTransform>("Portrait");
    // The fractions are dropped before doubling: 100.7 becomes 100 and then 200, where doubling
    // first would give 201.
    static_cast<engine::RectTransform*>(imageGo->transform())->SetSizeDelta({100.7f, 50.2f});
    auto* image = imageGo->AddComponent<engine::RawImage>();
    engine::Transform* point = manager->AddEntityToRender(image);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->gameObject()->name, "point");
    engine::Transform* rig = point->Parent();
    EXPECT_EQ(rig->gameObject()->name, "3");
    EXPECT_EQ(rig->LocalPosition(), engine::Vector3(100, 0, 0));
    ASSERT_TRUE(image->texture);
    EXPECT_EQ(image->texture->Width(), 200);
    EXPECT_EQ(image->texture->Height(), 100);
    auto* cam = rig->Find("Cam")->gameObject()->GetComponent<engine::Camera>();
    // Camera and image must share one texture object, or the image wouldn't show what the rig's
    // camera draws.
    EXPECT_EQ(cam->targetTexture, image->texture);
    EXPECT_EQ(cam->orthographicSize, 1);
}

}  // namespace
