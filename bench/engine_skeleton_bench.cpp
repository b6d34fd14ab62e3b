// Stepping skeletal figures of about 40 bones, one and a crowd of 100.
#include <benchmark/benchmark.h>

#include "engine/skeleton/Skeleton.h"

using namespace engine;

namespace {
std::shared_ptr<SkeletonData> Figure() {
    auto data = std::make_shared<SkeletonData>();
    Animation walk{"walk", 1, {}, {}}, run{"run", 1, {}, {}};
    for (int i = 0; i < 40; ++i) {
        // Four limbs of ten bones hanging from the root.
        int parent = i == 0 ? -1 : (i % 10 == 1 ? 0 : i - 1);
        // Bones 1, 11, 21 and 31 hang from bone 0 and the others from the bone before them: i = 12
        // gives parent 11. A parent thus precedes its children in the list.
        data->bones.push_back({"b" + std::to_string(i), parent, 3, 1, 5, 1, 1});
        walk.bones.push_back({i, {{0, 0}, {0.5f, 20}, {1, 0}}, {{0, 0, 0}, {1, 1, 2}}, {}});
        // The run fills the third key list where the walk fills the second, so fading between them
        // has to mix keyed values with unkeyed ones.
        run.bones.push_back({i, {{0, -10}, {1, 30}}, {}, {{0, 1, 1}, {1, 1.2f, 1}}});
    }
    data->animations = {walk, run};
    return data;
}

void StepFigures(benchmark::State& state) {
    auto data = Figure();
    std::vector<Skeleton> skeletons;
    std::vector<AnimationState> states;
    for (int i = 0; i < state.range(0); ++i) {
        skeletons.emplace_back(data);
        states.emplace_back(data);
        states.back().SetAnimation(0, "walk", true);
        states.back().SetAnimation(0, "run", true, 1e6f);  // held mid cross-fade, the dearest case
    }
    for (auto _ : state) {
        for (size_t i = 0; i < skeletons.size(); ++i) {
            // At 0.001 a pass, a fade of 1e6 would take about a billion passes to finish.
            states[i].Update(0.001f);
            states[i].Apply(skeletons[i]);
            skeletons[i].UpdateWorldTransform();
        }
        // Reading a result keeps the work from being optimised away; back() needs a figure count
        // of at least 1.
        benchmark::DoNotOptimize(skeletons.back().bones.back().worldX);
    }
}
}  // namespace

BENCHMARK(StepFigures)->Arg(1)->Arg(100);
