#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"

namespace {

// A frame with 1,000 running tweens: one endless yoyo move per object, reported as time per frame.
void BM_FrameWith1000Tweens(benchmark::State& state) {
    engine::EngineOptions o;
    o.memoryPrefs = true;
    engine::Engine::Init(o);
    for (int i = 0; i < 1000; ++i) {
        engine::Transform* t = engine::GameObject::New("o")->transform();
        engine::DOMove(t, engine::Vector3(10, static_cast<float>(i), 0), 1.0f)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetEase(engine::Ease::InOutSine);
    }
    engine::Engine::Step(1.0f / 30);
    for (auto _ : state) engine::Engine::Step(1.0f / 30);
    engine::Engine::Shutdown();
}
BENCHMARK(BM_FrameWith1000Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace
