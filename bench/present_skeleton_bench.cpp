// Skeletal figures per frame: stepping (advance, pose, world transforms) and drawing off screen at the
// phone's 1080 x 2340, one figure and a crowd of 100. The detective's figure when the build has made it,
// else a stand-in of 25 slots.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/present/OffscreenRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonAnimator.h"
#include "engine/world/Camera.h"
#include "engine/world/Texture2D.h"

namespace {

using namespace engine;

constexpr int kW = 1080, kH = 2340;

// A figure of 25 bones in a fan, each with a region of its own on one page, swaying.
std::string StandInFigure() {
    // The root opens the bone list, so later bones can start with a comma; the other lists start
    // empty and skip it at i = 0.
    std::string bones = R"({"name": "root"})", slots, skin, regions, keys;
    for (int i = 0; i < 25; ++i) {
        std::string n = "p" + std::to_string(i);
        // Five chains of five: bones 0, 5, 10, 15 and 20 hang from the root at -28, 42, 112, 182
        // and 252 degrees, and the rest bend 4 degrees from the bone before.
        bones += R"(, {"name": ")" + n + R"(", "parent": ")" +
                 (i % 5 == 0 ? std::string("root") : "p" + std::to_string(i - 1)) +
                 R"(", "y": 0.3, "rotation": )" + std::to_string(i % 5 == 0 ? i * 14 - 28 : 4) + "}";
        slots += std::string(i ? ", " : "") + R"({"name": ")" + n + R"(", "bone": ")" + n +
                 R"(", "attachment": ")" + n + R"("})";
        skin += std::string(i ? ", " : "") + R"(")" + n + R"(": {")" + n +
                R"(": {"y": 0.15, "width": 0.4, "height": 0.3}})";
        // Cells of 40 x 30, five to a row: i = 7 gives x = 80, y = 30. The last cell ends at 200 x
        // 150, which is the page size Start() makes, so the two must change together.
        regions += std::string(i ? ", " : "") + R"({"name": ")" + n + R"(", "texture": "Bench/page", "x": )" +
                   std::to_string(i % 5 * 40) + R"(, "y": )" + std::to_string(i / 5 * 30) +
                   R"(, "width": 40, "height": 30})";
        // The first and last keys are both 0, so the sway can repeat without a jump.
        keys +=
            std::string(i ? ", " : "") + R"(")" + n +
            R"(": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 12}, {"time": 2, "value": 0}]})";
    }
    // Bone, slot, attachment and region share one name, "p0" to "p24", and that name is what ties
    // the lists together.
    return R"({"bones": [)" + bones + R"(], "slots": [)" + slots + R"(], "skins": {"default": {)" + skin +
           R"(}}, "animations": {"idle": {"bones": {)" + keys + R"(}}}, "atlas": {"regions": [)" + regions +
           "]}}";
}

// The path and the animation travel together because the two possible figures name their
// animations differently.
struct Figure {
    std::string path, animation;
};

Figure Start() {
    EngineOptions o;
    o.memoryPrefs = true;
    o.screenWidth = kW;
    o.screenHeight = kH;
    Engine::Init(o);
    if (Resources::Load<SkeletonDataAsset>("Skeletons/zhentan")) return {"Skeletons/zhentan", "normal_daiji"};
    Texture2D page(200, 150);
    page.SetPixels32(std::vector<Color32>(200 * 150, Color32{200, 120, 80, 255}));
    std::vector<uint8_t> png = page.EncodeToPNG();
    // Both entries must be registered before Populate() loads the figure by path; the regions
    // refer to the page as "Bench/page".
    Resources::AddBuiltIn("Bench/page", std::string(png.begin(), png.end()), ".png");
    Resources::AddBuiltIn("Bench/figure", StandInFigure(), ".json");
    return {"Bench/figure", "idle"};
}

// Figures in a grid over the view, each a little along its animation.
void Populate(const Figure& f, int count) {
    auto* cam = GameObject::New("Camera")->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 0, -10});
    cam->orthographicSize = 11.7f;
    for (int i = 0; i < count; ++i) {
        auto* figure = GameObject::New("Figure")->AddComponent<SkeletonAnimator>();
        // Ten to a row, rows 2 apart: i = 23 lands at x = -1.5, y = -6.
        figure->transform()->SetPosition(
            {static_cast<float>(i % 10) - 4.5f, static_cast<float>(i / 10) * 2 - 10, 0});
        figure->skeletonDataAsset = Resources::Load<SkeletonDataAsset>(f.path);
        figure->animationName = f.animation;
        // The asset and animation are set first so that this step has something to advance. Figure
        // 10 starts 0.37 s in, which keeps the crowd from sharing one pose.
        figure->UpdateStep(0.037f * i);
    }
}

void BM_FiguresStep(benchmark::State& state) {
    Figure f = Start();
    Populate(f, static_cast<int>(state.range(0)));
    Engine::Step(1.0f / 30);
    for (auto _ : state) Engine::Step(1.0f / 30);
    // The label tells which figure was timed; results for the two are not comparable.
    state.SetLabel(f.path);
    Engine::Shutdown();
}
BENCHMARK(BM_FiguresStep)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_FiguresDraw(benchmark::State& state) {
    Figure f = Start();
    Populate(f, static_cast<int>(state.range(0)));
    Engine::Step(1.0f / 30);
    {
        // The renderer must be gone before Shutdown(), hence the inner scope. The first Render()
        // is untimed so that its one-time work is not counted, and with no Step() in the loop the
        // same pose is redrawn.
        OffscreenRenderer renderer;
        renderer.Render(kW, kH);
        for (auto _ : state) renderer.Render(kW, kH);
    }
    state.SetLabel(f.path);
    Engine::Shutdown();
}
BENCHMARK(BM_FiguresDraw)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
