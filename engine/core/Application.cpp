/*
 * Keeps the application and screen state in one file-local struct, from which the static getters
 * answer. Configure stores the settings and the streaming-assets path made from them. SetFocus,
 * SetPause and Quit each change their flag first and then tell the active behaviours through
 * World; pausing and quitting also save PlayerPrefs, after the callbacks, so that what those
 * stored is included.
 */
#include "engine/core/Application.h"

#include "engine/core/MonoBehaviour.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"

namespace engine {
namespace {
struct AppState {
    Application::Settings settings;
    std::string streamingAssetsPath;
    int targetFrameRate = -1;
    bool focused = true;
    bool paused = false;
    bool quitRequested = false;
    int screenWidth = 1080;
    int screenHeight = 2340;
};
AppState g_app;
}  // namespace

const std::string& Application::DataPath() {
    return g_app.settings.dataPath;
}
const std::string& Application::StreamingAssetsPath() {
    return g_app.streamingAssetsPath;
}
const std::string& Application::PersistentDataPath() {
    return g_app.settings.persistentDataPath;
}
const std::string& Application::TemporaryCachePath() {
    return g_app.settings.temporaryCachePath;
}
const std::string& Application::Version() {
    return g_app.settings.version;
}
const std::string& Application::Identifier() {
    return g_app.settings.identifier;
}
RuntimePlatform Application::Platform() {
    return g_app.settings.platform;
}
bool Application::IsHeadless() {
    return g_app.settings.headless;
}

int Application::TargetFrameRate() {
    return g_app.targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    g_app.targetFrameRate = fps;
}

bool Application::IsFocused() {
    return g_app.focused;
}
bool Application::IsPaused() {
    return g_app.paused;
}

void Application::SetFocus(bool focused) {
    // Behaviours hear only of changes: focused starts as true, so a first SetFocus(true) sends
    // nothing.
    if (g_app.focused == focused) return;
    g_app.focused = focused;
    World::ForEachActiveBehaviour([focused](MonoBehaviour* mb) {
        World::SafeCall(mb, "OnApplicationFocus", [mb, focused] { mb->OnApplicationFocus(focused); });
    });
}

void Application::SetPause(bool paused) {
    if (g_app.paused == paused) return;
    // Stored before the callbacks, so IsPaused asked inside OnApplicationPause already gives the
    // new value.
    g_app.paused = paused;
    World::ForEachActiveBehaviour([paused](MonoBehaviour* mb) {
        World::SafeCall(mb, "OnApplicationPause", [mb, paused] { mb->OnApplicationPause(paused); });
    });
    // A game in the background may be ended without a word: what the behaviours stored goes out now.
    if (paused) PlayerPrefs::Save();
}

void Application::Quit() {
    if (g_app.quitRequested) return;
    // Set before the callbacks, so a behaviour that calls Quit from OnApplicationQuit returns at
    // the check above instead of starting another round. Only Reset clears it again.
    g_app.quitRequested = true;
    World::ForEachActiveBehaviour([](MonoBehaviour* mb) {
        World::SafeCall(mb, "OnApplicationQuit", [mb] { mb->OnApplicationQuit(); });
    });
    PlayerPrefs::Save();
}

bool Application::IsQuitRequested() {
    return g_app.quitRequested;
}

void Application::Configure(const Settings& settings) {
    g_app.settings = settings;
    g_app.streamingAssetsPath = settings.dataPath + "/StreamingAssets";
}

void Application::Reset() {
    int w = 1080, h = 2340;
    g_app = AppState{};
    g_app.screenWidth = w;
    g_app.screenHeight = h;
}

int Screen::Width() {
    return g_app.screenWidth;
}
int Screen::Height() {
    return g_app.screenHeight;
}
void Screen::SetResolution(int width, int height) {
    // Each side is judged by itself: (0, 720) keeps the width and sets the height to 720.
    if (width > 0) g_app.screenWidth = width;
    if (height > 0) g_app.screenHeight = height;
}
float Screen::Dpi() {
    return 440.0f;
}

}  // namespace engine
