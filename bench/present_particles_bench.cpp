/*
 * Times a crowd of particle systems in two ways: whole engine steps, and repeated draws of a scene
 * that no longer advances. Both runs initialise the engine, fill the scene through the same helper
 * and take one step before the clock starts, so the first step's work stays out of the figures.
 * The engine is global, so each run shuts it down before the next one initialises it again.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/present/OffscreenRenderer.h"
#include "engine/world/Camera.h"
#include "engine/world/ParticleSystem.h"

namespace {

// Systems of 200 live particles each, spread over the view, as a busy reveal would show them.
void Populate(int systems) {
    auto* cam = engine::GameObject::New("Camera")->AddComponent<engine::Camera>();
    cam->transform()->SetPosition({0, 0, -10});
    cam->orthographicSize = 5;
    for (int i = 0; i < systems; ++i) {
        engine::GameObject* go = engine::GameObject::New("fx");
        // Ten to a row: i = 37 lands at x = 2.5, y = -1.5.
        go->transform()->SetPosition(
            {static_cast<float>(i % 10) - 4.5f, static_cast<float>(i / 10) - 4.5f, 0});
        auto* ps = go->AddComponent<engine::ParticleSystem>();
        ps->loop = true;
        ps->duration = 1;
        ps->burstCount = 200;
        ps->maxParticles = 200;
        ps->rateOverTime = 200;
        // 1000 s outlasts 30,000 steps of 1/30 s, so particles don't die off during a run of
        // ordinary length.
        ps->startLifetime = 1000;
        ps->startSpeed = 0.5f;
        ps->gravity = 0.1f;
        ps->spin = 90;
        ps->startRotationMax = 360;
        ps->startSize = 0.2f;
        ps->seed = static_cast<uint32_t>(i + 1);
    }
}

void Start() {
    engine::EngineOptions o;
    o.memoryPrefs = true;
    o.screenWidth = 540;
    o.screenHeight = 1170;
    engine::Engine::Init(o);
}

void BM_ParticlesUpdate(benchmark::State& state) {
    Start();
    Populate(static_cast<int>(state.range(0)));
    engine::Engine::Step(1.0f / 30);
    for (auto _ : state) engine::Engine::Step(1.0f / 30);
    engine::Engine::Shutdown();
}
BENCHMARK(BM_ParticlesUpdate)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_ParticlesDraw(benchmark::State& state) {
    Start();
    Populate(static_cast<int>(state.range(0)));
    engine::Engine::Step(1.0f / 30);
    {
        // The inner scope destroys the renderer before the engine shuts down.
        engine::OffscreenRenderer renderer;
        renderer.Render(540, 1170);
        for (auto _ : state) renderer.Render(540, 1170);
    }
    engine::Engine::Shutdown();
}
BENCHMARK(BM_ParticlesDraw)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
