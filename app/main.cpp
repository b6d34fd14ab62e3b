// The game's executable: registers the game's components and scenes, boots the engine into the first
// scene and runs the frame loop.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "MiniFramework/API.h"
#include "app/GameSetup.h"
#include "base/SettingReader.h"
#include "engine/core/Application.h"
#include "engine/core/AutomationScript.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/present/OffscreenRenderer.h"
#include "engine/present/Window.h"
#include "services/ApplicationScene.h"

namespace {

struct Options {
    bool headless = false;
    bool log = false;     // keep the engine log that the boot switches off
    std::string dataDir;  // empty: the user's data folder in a window, a fresh temporary one headless
    std::string script;
    std::string screenshot;  // a PNG of the last frame, written after a headless run
    std::string scene;       // empty: the boot chooses where the game starts
    int width = 1080, height = 2340;
    float seconds = 5.0f;
    bool secondsGiven = false;  // a window runs until closed unless told how long
};

int Usage(const char* why) {
    std::fprintf(stderr,
                 "snoopwell: %s\nusage: snoopwell [--headless] [--data-dir DIR] [--screen WxH] [--seconds S] "
                 "[--script FILE] [--screenshot FILE] [--log] [--scene NAME] [--language NAME]\n",
                 why);
    return 2;
}

// Runs the script after one frame (so that the first scene is there when it starts); the exit status.
int RunScript(engine::AutomationScript& script, const std::string& path, const std::function<void()>& frame) {
    frame();
    if (!script.Run()) {
        std::fprintf(stderr, "snoopwell: %s\n", script.Error().c_str());
        return 1;
    }
    engine::Debug::Log("snoopwell ran the script " + path);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            opt.headless = true;
        } else if (a == "--log") {
            opt.log = true;
        } else if (a == "--data-dir") {
            if (!next(opt.dataDir)) return Usage("--data-dir needs a folder");
        } else if (a == "--screen") {
            if (!next(v) || !engine::AutomationScript::ParseScreenSize(v, opt.width, opt.height))
                return Usage(("--screen needs WxH, each from 1 to " +
                              std::to_string(engine::AutomationScript::kMaxScreenSide))
                                 .c_str());
        } else if (a == "--seconds") {
            if (!next(v) || !engine::AutomationScript::ParseSeconds(v, opt.seconds))
                return Usage(("--seconds needs a number from 0 to " +
                              std::to_string(static_cast<long>(engine::AutomationScript::kMaxSeconds)))
                                 .c_str());
            opt.secondsGiven = true;
        } else if (a == "--script") {
            if (!next(opt.script)) return Usage("--script needs a file");
        } else if (a == "--screenshot") {
            if (!next(opt.screenshot)) return Usage("--screenshot needs a file");
        } else if (a == "--scene") {
            if (!next(opt.scene)) return Usage("--scene needs a scene name");
            const auto& scenes = GameScenes();
            if (std::find(scenes.begin(), scenes.end(), opt.scene) == scenes.end()) {
                std::string known;
                for (const std::string& name : scenes) known += (known.empty() ? "" : ", ") + name;
                return Usage(("unknown scene " + opt.scene + " (the scenes are " + known + ")").c_str());
            }
        } else if (a == "--language") {
            // The game in another language than the build's, for a look at its texts.
            std::optional<ARDEO::SystemLanguage> language;
            if (!next(v) || !(language = ARDEO::ParseSystemLanguage(v)) ||
                *language == ARDEO::SystemLanguage::Unknown)
                return Usage("--language needs a language name, e.g. Japanese");
            ARDEO::SettingReader::OverrideLanguage(language);
        } else if (a == "--help" || a == "-h") {
            Usage("help");
            return 0;
        } else {
            return Usage(("unknown option " + a).c_str());
        }
    }

    if (!opt.headless && !opt.screenshot.empty()) return Usage("--screenshot goes with --headless");
    // Headless runs draw only when asked to: off screen, at the game screen's size.
    const auto writeScreenshot = [](const std::string& path) {
        engine::OffscreenRenderer renderer;
        return renderer.RenderToPng(path, engine::Screen::Width(), engine::Screen::Height());
    };
    engine::AutomationScript::SetScreenshotWriter(writeScreenshot);

    // The script is read first: a typo fails before the game starts, and its log sees the whole run.
    std::unique_ptr<engine::AutomationScript> script;
    if (!opt.script.empty()) {
        script = std::make_unique<engine::AutomationScript>();
        if (!script->LoadFile(opt.script)) {
            std::fprintf(stderr, "snoopwell: %s\n", script->Error().c_str());
            return 1;
        }
        if (auto size = script->ScreenSize()) std::tie(opt.width, opt.height) = *size;
    }

    // The windowed game is the player's: its progress stays in their data folder from run to run.
    if (opt.dataDir.empty() && !opt.headless) {
        std::string why;
        opt.dataDir = engine::Window::UserDataFolder("snoopwell", &why);
        if (opt.dataDir.empty())
            std::fprintf(stderr, "snoopwell: no user data folder (%s); this run keeps no progress\n",
                         why.c_str());
    }
    engine::EngineOptions eo;
    eo.persistentDataPath = opt.dataDir;
    eo.screenWidth = opt.width;
    eo.screenHeight = opt.height;
    eo.headless = opt.headless;
    engine::Engine::Init(eo);
    SetUpGame();
    ApplicationScene::keepEngineLog = opt.log;
    // A scene asked for by name still starts with the boot, which then goes on to it.
    if (opt.scene != GameScenes().front()) MiniFramework::API::firstScene = opt.scene;
    engine::SceneManager::LoadScene(GameScenes().front());
    int status = 0;
    if (!opt.headless) {
        // Unscaled, so that a game that stops its clock (an advert's pause) still ends on time.
        int timer = 0;
        if (opt.secondsGiven)
            timer = engine::Engine::AddFrameHook(engine::FramePhase::Input, [seconds = opt.seconds] {
                if (engine::Time::UnscaledTime() >= seconds && !engine::Application::IsQuitRequested())
                    engine::Application::Quit();
            });
        engine::Window window;
        if (!window.Open()) {
            std::fprintf(stderr, "snoopwell: the window did not open; --headless runs without a display\n");
            status = 1;
        } else if (script) {
            // The script's frames are the window's: each one is drawn and shown.
            script->stepFrame = [&window](float dt) { window.RunFrame(dt); };
            status = RunScript(*script, opt.script, [&window] { window.RunFrame(1.0f / 30.0f); });
            window.Close();
        } else {
            window.Run();
        }
        if (timer) engine::Engine::RemoveFrameHook(timer);
    } else if (script) {
        status = RunScript(*script, opt.script, [] { engine::Engine::Step(1.0f / 30.0f); });
    } else {
        engine::Engine::RunFor(opt.seconds, 1.0f / 30.0f);
        engine::Debug::Log("snoopwell ran " + std::to_string(opt.seconds) + " seconds headless");
    }
    if (!opt.screenshot.empty()) {
        if (!writeScreenshot(opt.screenshot)) {
            std::fprintf(stderr, "snoopwell: could not write the screenshot %s\n", opt.screenshot.c_str());
            status = 1;
        }
    }
    engine::Engine::Shutdown();
    // Progress the store still refused at the end (a full disk) is lost: no success to report.
    if (engine::PlayerPrefs::LostChanges() && status == 0) status = 1;
    return status;
}
