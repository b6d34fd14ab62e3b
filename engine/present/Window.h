#pragma once
// The desktop window: the game screen drawn into a resizable window (letterboxed, black bars), the mouse,
// fingers and keys fed to the engine, the sound played, and the engine stepped with the real frame time
// at the game's target frame rate. The close button, like Application::Quit, ends the loop.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/present/InputFeeder.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class MixerAudio;
class SceneRenderer;

struct WindowOptions {
    std::string title = "Snoopwell";
    int width = 0, height = 0;  // 0: fitted to the desktop with the game screen's shape
    bool sound = true;
    // Called after a frame is drawn and before it is shown, with the renderer and its pixel size
    // (screenshots, tests).
    std::function<void(SDL_Renderer*, int width, int height)> afterDraw;
};

class Window {
public:
    explicit Window(WindowOptions options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The window, its renderer and the sound, on the running engine; false (logged) without a display.
    // No sound device is not a failure: the game then plays silent.
    bool Open();
    // Opens if need be and runs frames until the window is closed or the game quits, then closes.
    // False when the window could not open.
    bool Run();
    // One frame: events, input, engine step (drawing in its render phase), sound, present. False once
    // the loop should end.
    bool RunFrame(float dt);
    void Close();
    bool IsOpen() const { return window_ != nullptr; }
    SDL_Window* Handle() const { return window_; }

    int64_t FramesPresented() const { return framesPresented_; }
    SceneRenderer* Renderer() { return scene_.get(); }
    MixerAudio* Audio() { return audio_.get(); }
    const InputFeeder::Layout& Layout() const { return input_.GetLayout(); }

    // The per-user folder where a windowed game keeps its data (SDL_GetPrefPath; on Linux
    // $XDG_DATA_HOME/<app>, else ~/.local/share/<app>), made when missing; empty (with the reason in
    // `error`) when there is none.
    static std::string UserDataFolder(const std::string& app, std::string* error = nullptr);

    // The first window size for a display of the given usable size: the game screen's shape at 85% of
    // the display's height, narrower if the display is narrow; 450 wide when the display is unknown.
    static std::pair<int, int> InitialSize(int displayWidth, int displayHeight, int screenWidth,
                                           int screenHeight);

private:
    void UpdateLayout();
    void Draw();
    bool HandleWindowEvents();

    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<MixerAudio> audio_;
    InputFeeder input_;
    int renderHook_ = 0;
    bool videoStarted_ = false;
    bool closeRequested_ = false;
    int64_t framesPresented_ = 0;
};

}  // namespace engine
