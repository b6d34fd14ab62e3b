#pragma once
// A fresh engine for each test, with the preference store in memory and frames stepped by code.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace enginetest {

class EngineTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 30.0f;

    void SetUp() override {
        engine::EngineOptions o;
        o.memoryPrefs = true;
        Configure(o);
        engine::Engine::Init(o);
    }
    void TearDown() override { engine::Engine::Shutdown(); }
    // Lets a test change the options before the engine starts.
    virtual void Configure(engine::EngineOptions&) {}

    static void Frames(int n, float dt = kDt) { engine::Engine::RunFrames(n, dt); }
    static void Seconds(float s, float dt = kDt) { engine::Engine::RunFor(s, dt); }
};

}  // namespace enginetest
