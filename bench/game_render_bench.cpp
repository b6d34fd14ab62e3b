// Time to draw one frame of a running level off screen, at the phone's full resolution.
#include <benchmark/benchmark.h>

#include "app/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/present/OffscreenRenderer.h"

namespace {

void StartLevel() {
    engine::EngineOptions o;
    o.memoryPrefs = true;
    engine::Engine::Init(o);
    SetUpGame();
    engine::SceneManager::LoadScene("GameScene");
    // Into the level: the room, the actors walking, the first bubble.
    engine::Engine::RunFor(4.0f);
}

void BM_RenderedFrameOfALevel(benchmark::State& state) {
    StartLevel();
    engine::OffscreenRenderer renderer;
    for (auto _ : state) {
        engine::Engine::Step(1.0f / 30);
        benchmark::DoNotOptimize(renderer.Render(1080, 2340));
    }
    engine::Engine::Shutdown();
}
BENCHMARK(BM_RenderedFrameOfALevel)->Unit(benchmark::kMillisecond);

}  // namespace
