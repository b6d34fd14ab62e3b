#pragma once
#include <string>

namespace engine {

enum class RuntimePlatform { Desktop = 0, Android = 1, IPhonePlayer = 2, WebGL = 3 };

class Application {
public:
    // The read-only data folder (the built-in assets), its streaming-assets folder, the persistent data
    // folder (the save) and the temporary cache folder.
    static const std::string& DataPath();
    static const std::string& StreamingAssetsPath();
    static const std::string& PersistentDataPath();
    static const std::string& TemporaryCachePath();
    static const std::string& Version();
    static const std::string& Identifier();
    static RuntimePlatform Platform();
    static bool IsHeadless();

    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);

    static bool IsFocused();
    static bool IsPaused();
    // Tell every active behaviour, as the phone does when the app goes to the background and back.
    static void SetFocus(bool focused);
    static void SetPause(bool paused);

    // Sends OnApplicationQuit and asks the runner to stop after this frame.
    static void Quit();
    static bool IsQuitRequested();

    // Engine internals.
    struct Settings {
        std::string dataPath;
        std::string persistentDataPath;
        std::string temporaryCachePath;
        std::string version = "1.0.0";
        std::string identifier = "com.snoopwell.game";
        RuntimePlatform platform = RuntimePlatform::Android;
        bool headless = true;
    };
    static void Configure(const Settings& settings);
    static void Reset();
};

class Screen {
public:
    static int Width();
    static int Height();
    static void SetResolution(int width, int height);
    static float Dpi();
};

}  // namespace engine
