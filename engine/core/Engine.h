#pragma once
// Start-up, shutdown and the frame loop, with a headless runner that steps frames by code.
#include <functional>
#include <string>

namespace engine {

struct EngineOptions {
    std::string assetsDir;           // empty: the built-in assets of the source tree
    std::string persistentDataPath;  // empty: prefs in memory and a temporary folder
    std::string temporaryCachePath;  // empty: a folder under the system's temporary folder
    int screenWidth = 1080;
    int screenHeight = 2340;
    bool memoryPrefs = false;  // tests keep the preference store in memory
    bool headless = true;
};

// Where extra work joins the frame (input from the window, drawing).
enum class FramePhase { Input = 0, Render = 1 };

class Engine {
public:
    static void Init(const EngineOptions& options = {});
    static void Shutdown();
    static bool IsInitialized();

    // One frame with the given unscaled delta, in the frame order of the design.
    static void Step(float dt);
    static void RunFrames(int frames, float dt = 1.0f / 30.0f);
    static void RunFor(float seconds, float dt = 1.0f / 30.0f);
    // Steps until pred is true or maxSeconds of frame time have passed; returns pred's last answer.
    static bool RunUntil(const std::function<bool()>& pred, float maxSeconds, float dt = 1.0f / 30.0f);

    static int AddFrameHook(FramePhase phase, std::function<void()> hook);
    static void RemoveFrameHook(int id);
};

}  // namespace engine
