/*
 * Ties the engine to an SDL window and runs its main loop. Open builds video, window, renderer,
 * scene, sound and the render hook in that order, and Close takes them down, also after an Open
 * that failed halfway. Each RunFrame drains the events, which feed input_ and the pause and focus
 * state, then steps the engine; the step reaches Draw through the hook, so RunFrame has no drawing
 * call of its own. input_ also holds the layout that Draw reads, which UpdateLayout refreshes
 * before the step.
 */
#include "engine/present/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/present/FramePacer.h"
#include "engine/present/Letterbox.h"
#include "engine/present/MixerAudio.h"
#include "engine/present/SceneRenderer.h"
#include "engine/world/Texture2D.h"

namespace engine {
namespace {
// Counts from an arbitrary start, so only the difference between two readings means anything.
double NowSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

Window::Window(WindowOptions options) : options_(std::move(options)) {}

// Defined here because the unique_ptr members need the full SceneRenderer and MixerAudio types,
// which the header only declares.
Window::~Window() {
    Close();
}

// Works from the height first, then caps the width at 90%. A 1080x1920 screen on a 1920x1080
// display gives 516x918; on a 400x1000 display the width of 478 exceeds 360, so the result is
// 360x640. An unknown display gives that screen 450x800.
std::pair<int, int> Window::InitialSize(int displayWidth, int displayHeight, int screenWidth,
                                        int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) {
        screenWidth = Letterbox::GameWidth;
        screenHeight = Letterbox::GameHeight;
    }
    double aspect = static_cast<double>(screenWidth) / screenHeight;
    if (displayWidth <= 0 || displayHeight <= 0) return {450, static_cast<int>(std::lround(450 / aspect))};
    double h = displayHeight * 0.85, w = h * aspect;
    if (w > displayWidth * 0.9) {
        w = displayWidth * 0.9;
        h = w / aspect;
    }
    return {std::max(1, static_cast<int>(std::lround(w))), std::max(1, static_cast<int>(std::lround(h)))};
}

std::string Window::UserDataFolder(const std::string& app, std::string* error) {
    // No organisation folder: the game's own folder sits right in the user's data folder.
    char* path = SDL_GetPrefPath("", app.c_str());
    if (!path) {
        if (error) *error = SDL_GetError();
        return {};
    }
    std::string folder = path;
    // SDL allocated the path, so it is copied first and then given back with SDL_free. The loop
    // below strips the trailing slash SDL adds but keeps a lone "/".
    SDL_free(path);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

bool Window::Open() {
    if (window_) return true;
    if (!Engine::IsInitialized()) {
        Debug::LogError("The window needs a running engine");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Debug::LogError(std::string("No window: SDL video did not start: ") + SDL_GetError());
        return false;
    }
    videoStarted_ = true;
    // With no display SDL falls back to drawing nowhere; a window nobody sees is not what was asked for,
    // unless that driver was asked for by name.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(wanted && driver == wanted)) {
        Debug::LogError("No display to open the window on (is DISPLAY set?)");
        Close();
        return false;
    }
    // One side at 0 or less discards both options and fits the size to the first display; unknown
    // bounds go in as 0, which InitialSize takes as an unknown display.
    int w = options_.width, h = options_.height;
    if (w <= 0 || h <= 0) {
        SDL_Rect usable{};
        bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0;
        std::tie(w, h) =
            InitialSize(known ? usable.w : 0, known ? usable.h : 0, Screen::Width(), Screen::Height());
    }
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        Debug::LogError(std::string("The window did not open: ") + SDL_GetError());
        Close();
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        Debug::LogError(std::string("The window has no renderer: ") + SDL_GetError());
        Close();
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    Debug::Log(std::string("Window open: ") + SDL_GetCurrentVideoDriver() + " video, " +
               (info.name ? info.name : "unknown") + " renderer");
    scene_ = std::make_unique<SceneRenderer>();
    Texture2D::SetFramesDrawn(true);
    if (options_.sound) {
        audio_ = std::make_unique<MixerAudio>();
        if (!audio_->Open()) audio_.reset();  // logged; the game plays silent
    }
    // Drawing joins the frame in its render phase, so that overlay hooks run once, with something to draw on.
    renderHook_ = Engine::AddFrameHook(FramePhase::Render, [this] { Draw(); });
    SDL_StartTextInput();
    // A close request left from an earlier opening must not end the new loop at once.
    closeRequested_ = false;
    UpdateLayout();
    return true;
}

// Can be called repeatedly or on a half-opened window, since handles are checked and then reset.
// The hook goes first so that no later frame calls Draw without a renderer, and the renderer goes
// before its window.
void Window::Close() {
    if (renderHook_) Engine::RemoveFrameHook(renderHook_);
    renderHook_ = 0;
    audio_.reset();
    scene_.reset();  // its textures belong to the renderer
    Texture2D::SetFramesDrawn(false);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_) {
        SDL_StopTextInput();
        SDL_DestroyWindow(window_);
    }
    window_ = nullptr;
    // SDL counts subsystem starts, so this must match one successful SDL_InitSubSystem;
    // videoStarted_ keeps the two paired.
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoStarted_ = false;
}

// Needs an open window and renderer. The layout's window size is in renderer pixels, not in the
// units of SDL_GetWindowSize: on a high-density display with pw = 1600 and ww = 800,
// pixelsPerPoint is 2.
void Window::UpdateLayout() {
    InputFeeder::Layout layout;
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    layout.windowWidth = pw;
    layout.windowHeight = ph;
    layout.screenWidth = Screen::Width();
    layout.screenHeight = Screen::Height();
    layout.box = Letterbox::Fit(pw, ph, layout.screenWidth, layout.screenHeight);
    layout.pixelsPerPoint = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
    input_.SetLayout(layout);
}

// Empties the whole queue even after a close request, and once that request is set the answer
// stays false until the window is opened afresh.
bool Window::HandleWindowEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            closeRequested_ = true;
        } else if (e.type == SDL_WINDOWEVENT) {
            if (e.window.windowID != SDL_GetWindowID(window_)) continue;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    closeRequested_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Application::SetFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    Application::SetFocus(false);
                    break;
                // A minimised window is the phone's app in the background: paused, silent, not stepped.
                case SDL_WINDOWEVENT_MINIMIZED:
                    Application::SetPause(true);
                    if (audio_) audio_->SetSuspended(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    Application::SetPause(false);
                    if (audio_) audio_->SetSuspended(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    UpdateLayout();
                    break;
                default:
                    break;
            }
        } else {
            input_.Handle(e);
        }
    }
    return !closeRequested_;
}

// Events come before the pause check, since the restore event that ends a minimised pause arrives
// through them. A paused frame returns true to keep the loop alive, but nothing is stepped or
// drawn.
bool Window::RunFrame(float dt) {
    if (!window_) return false;
    if (!HandleWindowEvents()) {
        // The close button quits the game, as a phone's system does: behaviours hear OnApplicationQuit.
        Application::Quit();
        return false;
    }
    if (Application::IsQuitRequested()) return false;
    if (Application::IsPaused()) return true;
    UpdateLayout();
    input_.BeginFrame();
    Engine::Step(dt);
    input_.EndFrame();
    if (audio_) audio_->Update();
    // Game code may have asked to quit during the step; checking again ends the loop without
    // another wait.
    return !Application::IsQuitRequested();
}

void Window::Draw() {
    const InputFeeder::Layout& layout = input_.GetLayout();
    const LetterboxRect& box = layout.box;
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (box.width > 0 && box.height > 0) {
        SDL_Rect view{box.x, box.y, box.width, box.height};
        SDL_RenderSetViewport(renderer_, &view);
        scene_->Render(renderer_, box.width, box.height);
        SDL_RenderSetViewport(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        // A camera's clear may have reached past the game screen: the bars are black again.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        // Top, bottom, left, right; the side bars span only the box height, so nothing overlaps.
        // In a 1000x800 window with a 450x800 box at x = 275, the first two have no height and are
        // skipped, and the others are 275 wide.
        SDL_Rect bars[4] = {
            {0, 0, layout.windowWidth, box.y},
            {0, box.y + box.height, layout.windowWidth, layout.windowHeight - box.y - box.height},
            {0, box.y, box.x, box.height},
            {box.x + box.width, box.y, layout.windowWidth - box.x - box.width, box.height}};
        for (const SDL_Rect& r : bars)
            if (r.w > 0 && r.h > 0) SDL_RenderFillRect(renderer_, &r);
    }
    if (options_.afterDraw) options_.afterDraw(renderer_, layout.windowWidth, layout.windowHeight);
    SDL_RenderPresent(renderer_);
    ++framesPresented_;
}

bool Window::Run() {
    if (!Open()) return false;
    FramePacer pacer(NowSeconds());
    while (RunFrame(pacer.BeginFrame(NowSeconds()))) {
        double wait = pacer.WaitAfter(NowSeconds(), Application::TargetFrameRate());
        // Whole milliseconds, rounded down: a wait of 0.0166 s sleeps 16 ms, and one under a
        // millisecond passes 0.
        if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
    Close();
    return true;
}

}  // namespace engine
