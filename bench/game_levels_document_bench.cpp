// Reading the shipped levels document against a bare parse of the same text: the reader should cost
// little more than the parse it cannot avoid.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "MiniFramework/LevelScript.h"
#include "app/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"

namespace {

std::string LevelsText() {
    engine::EngineOptions o;
    o.memoryPrefs = true;
    engine::Engine::Init(o);
    SetUpGame();
    auto asset =
        engine::Resources::Load<engine::TextAsset>(std::string(MiniFramework::LevelScript::LevelsAssetPath));
    std::string text = asset ? asset->Text() : std::string();
    engine::Engine::Shutdown();
    return text;
}

void BM_BareParseOfTheLevelsDocument(benchmark::State& state) {
    const std::string text = LevelsText();
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_BareParseOfTheLevelsDocument)->Unit(benchmark::kMillisecond);

void BM_ReadTheLevelsDocument(benchmark::State& state) {
    const std::string text = LevelsText();
    for (auto _ : state) benchmark::DoNotOptimize(MiniFramework::LevelScript::ReadLevels(text));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadTheLevelsDocument)->Unit(benchmark::kMillisecond);

// The document and then every level's nodes, as a run that plays every level would.
void BM_ReadTheLevelsDocumentAndEveryLevel(benchmark::State& state) {
    const std::string text = LevelsText();
    for (auto _ : state) {
        auto levels = MiniFramework::LevelScript::ReadLevels(text);
        for (const auto& [id, level] : levels)
            benchmark::DoNotOptimize(MiniFramework::LevelScript::ReadLevel(level));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadTheLevelsDocumentAndEveryLevel)->Unit(benchmark::kMillisecond);

}  // namespace
