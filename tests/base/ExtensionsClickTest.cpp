/*
 * Checks the timing of a button click bound with OnUpClick, which shrinks the button on press and
 * calls back only after the release animation. The fixture binds the click, then the tests call
 * the listener's pointer methods directly and advance time in fixed steps.
 */
#include <gtest/gtest.h>

#include "base/EventTriggerListener.h"
#include "base/Extensions.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/EventSystem.h"
#include "support/EngineFixture.h"

using ContainerCoreMain::Extensions;

namespace {

class OnUpClickTest : public enginetest::EngineTest {
protected:
    engine::GameObject* button = nullptr;
    ARDEO::MODULE::EventTriggerListener* listener = nullptr;
    int clicks = 0;
    void SetUp() override {
        EngineTest::SetUp();
        button = engine::GameObject::New("button");
        // A callback that passed a different object would add 0, so the count also checks the
        // argument.
        Extensions::OnUpClick(
            button, [this](engine::GameObject* g, engine::PointerEventData&) { clicks += g == button; },
            true);
        listener = button->GetComponent<ARDEO::MODULE::EventTriggerListener>();
        ASSERT_NE(listener, nullptr);
    }
};

TEST_F(OnUpClickTest, PressShrinksAndTheClickComesAfterTheSpringBack) {
    engine::PointerEventData e;
    listener->OnPointerDown(e);
    Seconds(0.15f);
    EXPECT_NEAR(button->transform()->LocalScale().x, 0.8f, 1e-4);
    listener->OnPointerUp(e);
    Seconds(0.1f);
    EXPECT_EQ(clicks, 0) << "the spring back waits a tenth of a second first";
    Seconds(0.15f);
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(button->transform()->LocalScale().x, 1.0f, 1e-4);
}

// A swallowed release is lost, not queued: the first one gives no click even after the tagged
// two-second tween has ended, so the final count of 1 comes from the second release alone.
TEST_F(OnUpClickTest, AReleaseWhileAnotherButtonsEffectRunsIsSwallowed) {
    engine::GameObject* other = engine::GameObject::New("other");
    engine::DOScale(other->transform(), 0.5f, 2.0f).SetTag(Extensions::kButtonTweenTag);
    engine::PointerEventData e;
    listener->OnPointerUp(e);
    Seconds(0.5f);
    EXPECT_EQ(clicks, 0);
    Seconds(2.0f);
    listener->OnPointerUp(e);
    Seconds(0.5f);
    EXPECT_EQ(clicks, 1) << "once the other effect is over, clicks come through again";
}

}  // namespace
