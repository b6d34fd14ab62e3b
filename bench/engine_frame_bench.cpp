/*
 * Times one engine step with 1000 objects whose behaviour moves its transform in Update. The
 * engine is initialised, filled and stepped once before the timed loop and shut down after it, so
 * that setup stays out of the result.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"

namespace {

class Spinner : public engine::MonoBehaviour {
public:
    void Update() override {
        transform()->SetLocalPosition(transform()->LocalPosition() + engine::Vector3(0.01f, 0, 0));
    }
};

void BM_FrameWith1000Updates(benchmark::State& state) {
    engine::EngineOptions o;
    o.memoryPrefs = true;
    engine::Engine::Init(o);
    for (int i = 0; i < 1000; ++i) engine::GameObject::New("o")->AddComponent<Spinner>();
    engine::Engine::Step(1.0f / 30);
    for (auto _ : state) engine::Engine::Step(1.0f / 30);
    engine::Engine::Shutdown();
}
BENCHMARK(BM_FrameWith1000Updates)->Unit(benchmark::kMicrosecond);

}  // namespace
