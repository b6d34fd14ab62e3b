// The guide pointer follows GUIDE_SHOW from its first frame on, and stops listening with its node.
#include "screens/GuidView.h"

#include <gtest/gtest.h>

#include <memory>

#include "MiniFramework/MiniFrameworkComponents.h"
#include "MiniFramework/MsgHandle.h"
#include "data/Define.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Template.h"
#include "screens/ScreensComponents.h"
#include "support/EngineFixture.h"

namespace {

using MiniFramework::MsgHandle;

// The smallest node the component needs: GuidView on the root and a child named "Image", which
// Shown() looks up by that name.
constexpr const char* kNode = R"({
  "name": "Guide", "transform": {"type": "RectTransform"},
  "components": [{"type": "GuidView"}],
  "children": [{"name": "Image", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}]}]
})";

class GuidViewTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Each test gets its own bus, so no listener carries over from the test before.
        MsgHandle::SetInstance(std::make_shared<MsgHandle>());
        RegisterMiniFrameworkComponents();
        RegisterScreensComponents();
    }
    void TearDown() override {
        // The engine goes down before the bus is dropped, so a pointer that ends with it still has
        // a bus to leave.
        EngineTest::TearDown();
        MsgHandle::SetInstance(nullptr);
    }
    static engine::GameObject* Make() { return engine::Instantiate(engine::Template::Parse(kNode)); }
    static bool Shown(engine::GameObject* guide) {
        return guide->transform()->Find("Image")->gameObject()->ActiveSelf();
    }
};

TEST_F(GuidViewTest, ThePointerFollowsTheMessage) {
    engine::GameObject* guide = Make();
    ASSERT_NE(guide, nullptr);
    // Listening begins with the first frame; a message sent before it would be missed.
    Frames(1);
    MsgHandle& bus = MsgHandle::Instance();
    // Hiding comes first, so that the show after it is a visible change and not just the starting
    // state.
    bus.Dispatcher(Define::Msg::GUIDE_SHOW, false);
    EXPECT_FALSE(Shown(guide));
    bus.Dispatcher(Define::Msg::GUIDE_SHOW, true);
    EXPECT_TRUE(Shown(guide));
    bus.Dispatcher(Define::Msg::GUIDE_SHOW, false);
    EXPECT_FALSE(Shown(guide));
}

TEST_F(GuidViewTest, ADestroyedPointerNoLongerListens) {
    engine::GameObject* first = Make();
    engine::GameObject* second = Make();
    Frames(1);
    // Immediate destruction matters here: the node must be gone before the dispatch below, with no
    // frame in between.
    engine::Object::DestroyImmediate(first);
    // Only the live pointer hears the message, and nothing reaches the destroyed one.
    MsgHandle::Instance().Dispatcher(Define::Msg::GUIDE_SHOW, false);
    EXPECT_FALSE(Shown(second));

    // One destroyed before its first frame never listened; destroying it is harmless.
    engine::GameObject* early = Make();
    engine::Object::DestroyImmediate(early);
    // The second pointer was hidden above, so showing it proves that the bus still delivers after
    // the early destruction.
    MsgHandle::Instance().Dispatcher(Define::Msg::GUIDE_SHOW, true);
    EXPECT_TRUE(Shown(second));
}

}  // namespace
