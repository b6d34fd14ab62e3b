/*
 * Checks, by counting frames and watching a reference to the object, that an object carrying the
 * effect component removes itself once its duration of game time has run.
 */
#include "screens/Widget/Effect.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

namespace {

class EffectTest : public enginetest::EngineTest {};

TEST_F(EffectTest, AnEffectLivesForItsDurationOfGameTime) {
    struct Case {
        std::optional<float> duration;
        int aliveAfter;  // frames of 1/30 s it is still there after
        int goneAfter;
    };
    // 1.5 s at 30 frames a second is 45 frames, so the checks stand one frame either side. With no
    // duration set, 60 s applies: 1800 frames.
    const Case cases[] = {{1.5f, 44, 46}, {0.0f, 0, 1}, {-1.0f, 0, 1}, {std::nullopt, 1799, 1801}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration.value_or(60.0f));
        engine::GameObject* go = engine::GameObject::New("Spark");
        auto* effect = go->AddComponent<Widget::Effect>();
        if (c.duration) effect->SetDuration(*c.duration);
        engine::Ref<engine::GameObject> spark(go);
        Frames(c.aliveAfter);
        EXPECT_TRUE(spark);
        Frames(c.goneAfter - c.aliveAfter);
        EXPECT_FALSE(spark);
    }
}

}  // namespace
