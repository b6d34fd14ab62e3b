// How the world's costs grow with the number of objects: create and destroy, per-frame hooks, tweens.
// Each case reports time per object, so flat numbers across N mean the cost stays linear.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

namespace {

// The update is kept tiny, so that the results mostly show the engine's own cost per behaviour.
class Mover : public engine::MonoBehaviour {
public:
    void Update() override {
        transform()->SetLocalPosition(transform()->LocalPosition() + engine::Vector3(0.01f, 0, 0));
    }
};

// Has no per-frame hook at all.
class Idle : public engine::MonoBehaviour {
public:
    int value = 0;
};

// Ties the engine's lifetime to the benchmark function's scope. The engine is reached through
// static calls, so only one World may exist at a time, and each case starts with its own.
struct World {
    World() {
        engine::EngineOptions o;
        o.memoryPrefs = true;
        engine::Engine::Init(o);
    }
    ~World() { engine::Engine::Shutdown(); }
};

// `n` is the number of objects handled in one iteration, not in the whole run; the multiplication
// by iterations happens here.
void PerObject(benchmark::State& state, int64_t n) {
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_CreateAndDestroyRoots(benchmark::State& state) {
    World w;
    const int n = static_cast<int>(state.range(0));
    std::vector<engine::GameObject*> objects(static_cast<size_t>(n));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) objects[static_cast<size_t>(i)] = engine::GameObject::New("o");
        for (engine::GameObject* o : objects) engine::Object::Destroy(o);
        // The step is inside the timed loop, so whatever the engine does in a frame after the
        // destroy calls counts towards the result.
        engine::Engine::Step(1.0f / 30);
    }
    PerObject(state, n);
}
BENCHMARK(BM_CreateAndDestroyRoots)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CreateAndDestroyChildrenOfOneParent(benchmark::State& state) {
    World w;
    const int n = static_cast<int>(state.range(0));
    // The parent outlives the iterations; only its children are made and destroyed in the timed
    // loop.
    engine::GameObject* parent = engine::GameObject::New("parent");
    std::vector<engine::GameObject*> objects(static_cast<size_t>(n));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            objects[static_cast<size_t>(i)] = engine::GameObject::New("c");
            objects[static_cast<size_t>(i)]->transform()->SetParent(parent->transform(), false);
        }
        // Children go in the order they were added, so the first child is the one removed each
        // time.
        for (engine::GameObject* o : objects) engine::Object::Destroy(o);
        engine::Engine::Step(1.0f / 30);
    }
    PerObject(state, n);
}
BENCHMARK(BM_CreateAndDestroyChildrenOfOneParent)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// One behaviour in ten has an Update: the frame should cost what those tenth cost.
void BM_FrameWithOneInTenUpdating(benchmark::State& state) {
    World w;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        engine::GameObject* o = engine::GameObject::New("o");
        // With n = 1000 this gives 100 Movers and 900 Idles.
        if (i % 10 == 0)
            o->AddComponent<Mover>();
        else
            o->AddComponent<Idle>();
    }
    // One untimed step keeps first-frame work out of the measurement.
    engine::Engine::Step(1.0f / 30);
    for (auto _ : state) engine::Engine::Step(1.0f / 30);
    // Only the updating tenth is counted, so the time per item can be compared with
    // BM_FrameWithUpdatingBehaviours. The arguments are multiples of ten, so the division is
    // exact.
    PerObject(state, n / 10);
}
BENCHMARK(BM_FrameWithOneInTenUpdating)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithUpdatingBehaviours(benchmark::State& state) {
    World w;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) engine::GameObject::New("o")->AddComponent<Mover>();
    engine::Engine::Step(1.0f / 30);
    for (auto _ : state) engine::Engine::Step(1.0f / 30);
    PerObject(state, n);
}
BENCHMARK(BM_FrameWithUpdatingBehaviours)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithRunningTweens(benchmark::State& state) {
    World w;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        engine::GameObject* o = engine::GameObject::New("o");
        // The duration is far longer than the run: at 1/30 per step it would take about 30 million
        // steps to finish, so the tweens stay active while being timed.
        engine::DOLocalMoveX(o->transform(), 100.0f, 1e6f);
    }
    engine::Engine::Step(1.0f / 30);
    for (auto _ : state) engine::Engine::Step(1.0f / 30);
    PerObject(state, n);
}
BENCHMARK(BM_FrameWithRunningTweens)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
