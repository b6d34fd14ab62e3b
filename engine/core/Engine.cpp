/*
 * Starts and stops the engine's subsystems and advances them one frame at a time in a fixed order.
 * Init settles the folders and the preference store, then registers component types and asset
 * loaders. Step runs one frame, and RunFrames, RunFor and RunUntil are loops around it that end
 * early once a quit is requested. The hooks, the started flag and the temporary folders to delete
 * live in g_engine, which Shutdown clears for the next run.
 */
#include "engine/core/Engine.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/Layers.h"
#include "engine/core/MainThread.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/net/Net.h"
#include "engine/platform/NativePlatform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/AssetLoaders.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiComponents.h"
#include "engine/world/WorldComponents.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
struct FrameHook {
    int id;
    FramePhase phase;
    std::function<void()> fn;
};

struct EngineState {
    bool initialized = false;
    std::vector<FrameHook> hooks;
    // Shutdown leaves this counter alone, so an id kept from an earlier run does not match a hook
    // of a later one. Ids start at 1.
    int nextHookId = 0;
    std::vector<fs::path> ownedDirs;  // temporary folders made for this run, removed at shutdown
};
EngineState g_engine;

std::string MakeTempDir(const char* prefix) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / (std::string(prefix) + "XXXXXX")).string();
    // mkdtemp overwrites the six X characters in place, so it needs a writable, null-terminated
    // buffer.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
        Debug::LogError(std::string("Could not make a temporary folder under ") + base.string());
        // The fallback is the shared base folder itself. It is not added to ownedDirs, because
        // Shutdown deletes everything listed there.
        return base.string();
    }
    g_engine.ownedDirs.emplace_back(buf.data());
    return buf.data();
}

void RunHooks(FramePhase phase) {
    // Hooks may add or remove hooks.
    std::vector<FrameHook> hooks = g_engine.hooks;
    // The loop runs over a copy. A hook removed during this pass still gets its call, and one
    // added for the same phase waits for the next pass.
    for (auto& h : hooks)
        if (h.phase == phase) World::SafeCall(nullptr, "Frame hook", h.fn);
}

bool HasHooks(FramePhase phase) {
    for (auto& h : g_engine.hooks)
        if (h.phase == phase) return true;
    return false;
}
}  // namespace

void Engine::Init(const EngineOptions& options) {
    // A second Init first tears down the running engine, so its state and temporary folders are
    // not left behind.
    if (g_engine.initialized) Shutdown();
    Debug::SetLogEnabled(true);
    MainThread::MarkMainThread();

    Application::Settings settings;
    settings.dataPath = options.assetsDir.empty() ? std::string(SNOOPWELL_ASSETS_DIR) : options.assetsDir;
    // An empty data path forces the in-memory store even when memoryPrefs is false, since the
    // folder made for it is deleted at shutdown.
    bool memoryPrefs = options.memoryPrefs || options.persistentDataPath.empty();
    settings.persistentDataPath =
        options.persistentDataPath.empty() ? MakeTempDir("snoopwell-data-") : options.persistentDataPath;
    settings.temporaryCachePath =
        options.temporaryCachePath.empty() ? MakeTempDir("snoopwell-cache-") : options.temporaryCachePath;
    settings.headless = options.headless;
    std::error_code ec;
    // A failure here is logged and start-up goes on.
    fs::create_directories(settings.persistentDataPath, ec);
    if (ec)
        Debug::LogError("Could not make the data folder " + settings.persistentDataPath + ": " +
                        ec.message());
    fs::create_directories(settings.temporaryCachePath, ec);
    Application::Configure(settings);
    Screen::SetResolution(options.screenWidth, options.screenHeight);

    if (memoryPrefs)
        PlayerPrefs::UseMemory();
    else
        PlayerPrefs::OpenFile((fs::path(settings.persistentDataPath) / "prefs.db").string());

    // The engine's own component types and asset kinds, before anything reads a template.
    RegisterWorldComponents();
    RegisterUiComponents();
    RegisterAssetLoaders();
    Resources::Configure(settings.dataPath);
    g_engine.initialized = true;
}

void Engine::Shutdown() {
    if (!g_engine.initialized) return;
    // The world goes first, while the routines, tweens, resources and preferences that its objects
    // may use are still up.
    World::Reset();
    Routines::Reset();
    TweenManager::Reset();
    Net::Shutdown();  // before the queue is dropped: it marks requests whose completion was queued
    MainThread::Reset();
    SceneManager::Reset();
    Resources::Reset();
    Time::Reset();
    Clock::UseSystem();
    PlayerPrefs::Close();
    Input::Reset();
    AudioListener::Reset();
    NativePlatform::Reset();
    Tags::Reset();
    LayerMask::Reset();
    g_engine.hooks.clear();
    for (auto& dir : g_engine.ownedDirs) {
        std::error_code ec;
        // The error code keeps a folder that cannot be removed from throwing, so the rest of the
        // shutdown still runs.
        fs::remove_all(dir, ec);
    }
    g_engine.ownedDirs.clear();
    Application::Reset();
    Debug::SetLogEnabled(true);
    g_engine.initialized = false;
}

bool Engine::IsInitialized() {
    return g_engine.initialized;
}

void Engine::Step(float dt) {
    Time::BeginFrame(dt);
    SceneManager::ApplyPendingLoads();
    MainThread::Drain();
    Input::BeginFrame();
    // These hooks run after Input::BeginFrame, so mouse, key, touch and text state fed from one of
    // them is seen by the game in the next frame.
    RunHooks(FramePhase::Input);
    World::RunStarts();
    World::RunUpdates();
    Routines::TickFrame();
    TweenManager::Tick();
    World::RunLateUpdates();
    // The overlay is drawn once per frame: by a render hook if one exists, otherwise here with a
    // null context.
    if (HasHooks(FramePhase::Render))
        RunHooks(FramePhase::Render);  // the renderer calls the overlay hooks with its context
    else
        World::OverlayDraw(nullptr);
    Routines::TickEndOfFrame();
    // Destruction comes last, after the end-of-frame routines have had their turn.
    World::RunDeferredDestroys();
}

void Engine::RunFrames(int frames, float dt) {
    for (int i = 0; i < frames && !Application::IsQuitRequested(); ++i) Step(dt);
}

// Part of a frame counts as a whole one: 0.05 s at 1/30 gives 1.5, so two frames run. Taking off
// 1e-4 absorbs rounding, so a quotient of 30.00001 gives 30 frames and not 31.
void Engine::RunFor(float seconds, float dt) {
    if (dt <= 0) return;
    // Count frames rather than summing floats, so that RunFor(1, 1/30) is exactly 30 frames.
    long frames = static_cast<long>(std::ceil(seconds / dt - 1e-4));
    for (long i = 0; i < frames && !Application::IsQuitRequested(); ++i) Step(dt);
}

bool Engine::RunUntil(const std::function<bool()>& pred, float maxSeconds, float dt) {
    // A condition that already holds costs no frame, and this test comes before the dt check.
    if (pred()) return true;
    if (dt <= 0) return false;
    long frames = static_cast<long>(std::ceil(maxSeconds / dt - 1e-4));
    for (long i = 0; i < frames && !Application::IsQuitRequested(); ++i) {
        Step(dt);
        if (pred()) return true;
    }
    // Reached when the time is used up or a quit was requested. The condition is asked once more,
    // so 0.1 s at 1/30 can call it five times: before, after each of three frames, and here. It
    // should bear repeated calls.
    return pred();
}

int Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    int id = ++g_engine.nextHookId;
    g_engine.hooks.push_back({id, phase, std::move(hook)});
    return id;
}

void Engine::RemoveFrameHook(int id) {
    std::erase_if(g_engine.hooks, [id](const FrameHook& h) { return h.id == id; });
}

}  // namespace engine
