// What a running level costs headless (nothing drawn): a frame once the level has settled, and the
// worst single frame of its first ten seconds (rooms, actors and their pictures being made).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "app/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

namespace {

constexpr float kDt = 1.0f / 30;

void InitGame() {
    engine::EngineOptions o;
    o.memoryPrefs = true;
    engine::Engine::Init(o);
    SetUpGame();
    engine::SceneManager::LoadScene("GameScene");
}

void BM_HeadlessFrameOfALevel(benchmark::State& state) {
    InitGame();
    engine::Engine::RunFor(1.0f, kDt);
    for (auto _ : state) engine::Engine::Step(kDt);
    engine::Engine::Shutdown();
}
BENCHMARK(BM_HeadlessFrameOfALevel)->Unit(benchmark::kMicrosecond);

void BM_WorstHeadlessFrameOfALevelsFirstTenSeconds(benchmark::State& state) {
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        InitGame();
        state.ResumeTiming();
        for (int frame = 0; frame < 300; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            engine::Engine::Step(kDt);
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            worst = std::max(worst, took.count());
        }
        state.PauseTiming();
        engine::Engine::Shutdown();
        state.ResumeTiming();
    }
    state.counters["worst_frame_ms"] = worst;
}
BENCHMARK(BM_WorstHeadlessFrameOfALevelsFirstTenSeconds)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
