#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/platform/NativePlatform.h"
#include "engine/present/FramePacer.h"
#include "engine/present/InputFeeder.h"
#include "engine/present/Letterbox.h"
#include "engine/present/Window.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "support/EngineFixture.h"
#include "support/VirtualDisplay.h"

// SDL opens a session bus connection for the window and never closes it; that is not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

using namespace engine;

namespace {

// ---- pointer mapping through the letterbox ----

// A window wider than the phone: the game screen is 540 x 1170 in the middle, bars of 230 at the sides.
InputFeeder::Layout WideWindow() {
    InputFeeder::Layout l;
    l.windowWidth = 1000;
    l.windowHeight = 1170;
    l.box = Letterbox::Fit(l.windowWidth, l.windowHeight, 1080, 2340);
    return l;
}

TEST(InputMapping, WindowPixelsBecomeScreenPixelsFromTheBottomLeft) {
    struct Case {
        Vector2 window;
        Vector2 screen;
        bool inside;
    };
    const Case cases[] = {
        {{230, 0}, {0, 2340}, true},         // the game screen's top left
        {{500, 585}, {540, 1170}, true},     // its middle
        {{770, 1170}, {1080, 0}, true},      // its bottom right
        {{365, 292.5f}, {270, 1755}, true},  // a quarter in from the left and the top
        {{100, 585}, {0, 1170}, false},      // in the left bar: held on the edge
        {{990, -40}, {1080, 2340}, false},   // beyond the top right corner
    };
    for (const Case& c : cases) {
        InputFeeder::Point p = InputFeeder::MapPointer(WideWindow(), c.window);
        EXPECT_EQ(p.inside, c.inside) << c.window.x << "," << c.window.y;
        EXPECT_NEAR(p.position.x, c.screen.x, 0.5f) << c.window.x << "," << c.window.y;
        EXPECT_NEAR(p.position.y, c.screen.y, 0.5f) << c.window.x << "," << c.window.y;
    }
    EXPECT_FALSE(InputFeeder::MapPointer(InputFeeder::Layout{}, {10, 10}).inside) << "a window of no size";
}

TEST(InputMapping, KeysMapToTheEnginesKeysWithEscapeAsTheBackKey) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    };
    const Case cases[] = {
        {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_AC_BACK, KeyCode::Escape},
        {SDLK_a, KeyCode::A},
        {SDLK_z, KeyCode::Z},
        {SDLK_7, KeyCode::Alpha7},
        {SDLK_KP_ENTER, KeyCode::Return},
        {SDLK_F12, KeyCode::F12},
        {SDLK_RSHIFT, KeyCode::LeftShift},
        {SDLK_BACKSPACE, KeyCode::Backspace},
        {SDLK_CAPSLOCK, KeyCode::None},
    };
    for (const Case& c : cases) EXPECT_EQ(InputFeeder::KeyFromSdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
    // A script's `key back` presses the same key as the window's back key.
    EXPECT_EQ(Input::KeyFromName("back"), InputFeeder::KeyFromSdl(SDLK_AC_BACK));
}

// Events go through the feeder into a running engine, a frame at a time as the window does it.
class InputFeederTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        feeder.SetLayout(WideWindow());
    }
    void Frame() {
        feeder.BeginFrame();
        Frames(1);
        feeder.EndFrame();
    }
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        EXPECT_TRUE(feeder.Handle(e));
    }
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x / 1000.0f;  // fingers come as fractions of the window
        e.tfinger.y = y / 1170.0f;
        feeder.Handle(e);
    }
    void Key(Uint32 type, SDL_Keycode k, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        e.key.repeat = repeat;
        feeder.Handle(e);
    }
    InputFeeder feeder;
};

TEST_F(InputFeederTest, MousePressesOnTheGameScreenOnlyAndReleasesWherePressesWere) {
    Mouse(SDL_MOUSEBUTTONDOWN, 500, 585);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_NEAR(Input::MousePosition().x, 540, 0.5f);
    EXPECT_NEAR(Input::MousePosition().y, 1170, 0.5f);
    Mouse(SDL_MOUSEMOTION, 100, 585);    // dragged off into the bar...
    Mouse(SDL_MOUSEBUTTONUP, 100, 585);  // ...and let go there: the press still ends
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_NEAR(Input::MousePosition().x, 0, 0.5f);

    Mouse(SDL_MOUSEBUTTONDOWN, 100, 585);  // a press in the bar is not on the phone
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    Mouse(SDL_MOUSEBUTTONUP, 100, 585);
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));

    // A click between two frames is still a click; on a high-density window events come in points.
    InputFeeder::Layout dense = WideWindow();
    dense.pixelsPerPoint = 2;
    feeder.SetLayout(dense);
    Mouse(SDL_MOUSEBUTTONDOWN, 250, 292);
    Mouse(SDL_MOUSEBUTTONUP, 250, 292);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_NEAR(Input::MousePosition().x, 540, 0.5f);
}

TEST_F(InputFeederTest, FingersBecomeTouchesWithPhasesAndSmallIds) {
    // A tap within one frame is seen going down, then up in the next frame.
    Finger(SDL_FINGERDOWN, 77, 500, 585);
    Finger(SDL_FINGERUP, 77, 500, 585);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_NEAR(Input::GetTouch(0).position.x, 540, 0.5f);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);

    // Two fingers, one moving; a finger put down in a bar does not count.
    Finger(SDL_FINGERDOWN, 5, 300, 585);
    Finger(SDL_FINGERDOWN, 9, 700, 585);
    Finger(SDL_FINGERDOWN, 11, 50, 585);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    Finger(SDL_FINGERMOTION, 9, 700, 485);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_NEAR(Input::GetTouch(1).deltaPosition.y, 200, 0.5f) << "100 window pixels are 200 screen pixels";
    Frame();
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    EXPECT_FLOAT_EQ(Input::GetTouch(1).deltaPosition.y, 0);

    // The first finger lifts; the next one down takes its number.
    Finger(SDL_FINGERUP, 5, 300, 585);
    Finger(SDL_FINGERUP, 11, 50, 585);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Finger(SDL_FINGERDOWN, 12, 400, 585);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
}

TEST_F(InputFeederTest, KeysTextAndWheelReachTheFrameAfterThem) {
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Key(SDL_KEYUP, SDLK_ESCAPE);  // let go before the frame: still a press
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));

    Key(SDL_KEYDOWN, SDLK_a);
    Frame();
    Key(SDL_KEYDOWN, SDLK_a, true);  // the keyboard's repeat is not a new press
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    Key(SDL_KEYUP, SDLK_a);
    Key(SDL_KEYDOWN, SDLK_BACKSPACE);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    Key(SDL_KEYDOWN, SDLK_BACKSPACE, true);  // held backspace deletes again
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Backspace));

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "é字");
    feeder.Handle(text);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 2;
    feeder.Handle(wheel);
    feeder.BeginFrame();
    Frames(1);
    EXPECT_EQ(Input::TextInput(), "é字");
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
    feeder.EndFrame();
    Frame();
    EXPECT_EQ(Input::TextInput(), "");
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0);
}

// ---- frame pacing, on a clock stepped by hand ----

TEST(FramePacerTest, StepsWithTheRealDeltaClampedAfterAStall) {
    FramePacer pacer(10.0);
    EXPECT_NEAR(pacer.BeginFrame(10.016), 0.016f, 1e-5);
    EXPECT_NEAR(pacer.BeginFrame(10.049), 0.033f, 1e-5);
    EXPECT_FLOAT_EQ(pacer.BeginFrame(13.0), FramePacer::MaxDelta) << "a stall does not leap the game ahead";
    EXPECT_FLOAT_EQ(pacer.BeginFrame(12.5), 0.0f) << "a clock going back steps nothing";
}

TEST(FramePacerTest, WaitsOutTheFrameAtTheTargetRateWithoutDrifting) {
    struct Case {
        int fps;
        double period;
    };
    for (Case c : {Case{30, 1.0 / 30}, Case{60, 1.0 / 60}, Case{0, 1.0 / FramePacer::DefaultFrameRate},
                   Case{-1, 1.0 / FramePacer::DefaultFrameRate}}) {
        FramePacer pacer(0.0);
        double now = 0;
        for (int frame = 0; frame < 100; ++frame) {
            pacer.BeginFrame(now);
            now += 0.004;  // the frame's work
            double wait = pacer.WaitAfter(now, c.fps);
            EXPECT_NEAR(wait, c.period - 0.004 - (frame ? 0.001 : 0), 1e-9)
                << c.fps << " fps, frame " << frame;
            now += wait + 0.001;  // every wait oversleeps a little; the next frame makes it up
        }
        EXPECT_NEAR(now, 100 * c.period + 0.001, 1e-9) << c.fps << " fps";
    }
}

TEST(FramePacerTest, ALateFrameMovesTheScheduleInsteadOfRushingTheNextOnes) {
    FramePacer pacer(0.0);
    EXPECT_NEAR(pacer.WaitAfter(0.010, 30), 1.0 / 30 - 0.010, 1e-9);
    EXPECT_DOUBLE_EQ(pacer.WaitAfter(0.300, 30), 0.0);
    EXPECT_NEAR(pacer.WaitAfter(0.310, 30), 1.0 / 30 - 0.010, 1e-9)
        << "a full frame again after the late one";
}

TEST(WindowSize, FitsTheDisplayWithTheGameScreensShape) {
    struct Case {
        int displayW, displayH, screenW, screenH;
        int w, h;
    };
    const Case cases[] = {
        {1920, 1080, 1080, 2340, 424, 918},  // 85% of the height
        {400, 2000, 1080, 2340, 360, 780},   // a narrow display: 90% of the width
        {0, 0, 1080, 2340, 450, 975},        // no display known
        {1920, 1080, 720, 1280, 516, 918},   // another game screen size keeps its own shape
    };
    for (const Case& c : cases) {
        auto [w, h] = Window::InitialSize(c.displayW, c.displayH, c.screenW, c.screenH);
        EXPECT_EQ(w, c.w) << c.displayW << "x" << c.displayH;
        EXPECT_EQ(h, c.h) << c.displayW << "x" << c.displayH;
    }
}

// ---- the real window, on a virtual X display ----

// Runs an action from inside the game on its nth frame, and hears the game quit.
class FrameProbe : public MonoBehaviour {
public:
    int at = 3;
    std::function<void()> action;
    int updates = 0;
    bool heardQuit = false;
    void Update() override {
        if (++updates == at && action) action();
    }
    void OnApplicationQuit() override { heardQuit = true; }
};

class WindowOnDisplay : public enginetest::EngineTest {
protected:
    static void SetUpTestSuite() { enginetest::VirtualDisplay::Start(); }
    static void TearDownTestSuite() { enginetest::VirtualDisplay::Stop(); }
    void SetUp() override {
        if (!enginetest::VirtualDisplay::Started()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_FALSE(enginetest::VirtualDisplay::Display().empty()) << "Xvfb did not start";
        setenv("DISPLAY", enginetest::VirtualDisplay::Display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Software drawing straight into the X window: the virtual display's GL stack does not run well
        // under the sanitizers.
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        EngineTest::SetUp();
        auto* camera = GameObject::New("Main Camera")->AddComponent<Camera>();
        camera->backgroundColor = Color(1, 0, 0, 1);
        probe = GameObject::New("probe")->AddComponent<FrameProbe>();
    }

    // Runs a 400 x 300 window until it ends, reading back the last frame drawn before it was shown.
    void RunWindow() {
        WindowOptions options;
        options.width = 400;
        options.height = 300;
        options.afterDraw = [this](SDL_Renderer* r, int w, int h) {
            auto at = [r](int x, int y) {
                Uint32 pixel = 0;
                SDL_Rect one{x, y, 1, 1};
                SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
                return pixel;
            };
            size = {w, h};
            bar = at(20, h / 2);
            middle = at(w / 2, h / 2);
            title = SDL_GetWindowTitle(SDL_RenderGetWindow(r));
        };
        window = std::make_unique<Window>(options);
        EXPECT_TRUE(window->Run());
    }
    void ExpectDrawnAndClosed(int frames) {
        EXPECT_EQ(window->FramesPresented(), frames);
        EXPECT_EQ(size, std::make_pair(400, 300));
        EXPECT_EQ(title, "Snoopwell");
        Uint8 black[4] = {0, 0, 0, 255}, red[4] = {255, 0, 0, 255};
        EXPECT_EQ(std::memcmp(&bar, black, 4), 0) << "the bars beside the game screen are black";
        EXPECT_EQ(std::memcmp(&middle, red, 4), 0) << "the camera's background fills the game screen";
        EXPECT_TRUE(probe->heardQuit);
        EXPECT_FALSE(window->IsOpen());
        // The engine runs on without drawing into the window that is gone.
        engine::Engine::Step(kDt);
        engine::Engine::Step(kDt);
        EXPECT_EQ(window->FramesPresented(), frames);
    }

    FrameProbe* probe = nullptr;
    std::unique_ptr<Window> window;
    std::pair<int, int> size;
    Uint32 bar = 0, middle = 0;
    std::string title;
};

TEST_F(WindowOnDisplay, RunsUntilTheGameQuits) {
    probe->action = [] { Application::Quit(); };
    RunWindow();
    ExpectDrawnAndClosed(3);
}

TEST_F(WindowOnDisplay, RunsUntilTheCloseButtonAndQuitsTheGame) {
    probe->action = [] {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    };
    RunWindow();
    ExpectDrawnAndClosed(3);
}

// What a scene's base does with the back key: the native side hears it.
class BackKeyToNative : public MonoBehaviour {
public:
    void LateUpdate() override {
        if (Input::GetKeyUp(KeyCode::Escape)) NativePlatform::Library().CallAction(16, "");
    }
};

// Runs a step of the test's own on every frame (from 1).
class EachFrame : public MonoBehaviour {
public:
    std::function<void(int)> step;
    int frame = 0;
    void Update() override {
        if (step) step(++frame);
    }
};

// The window's pixel at a point of the game screen (pixels from its bottom left), through the letterbox.
SDL_Point WindowPoint(const InputFeeder::Layout& l, Vector2 screen) {
    return {l.box.x + static_cast<int>(screen.x * l.box.width / l.screenWidth),
            l.box.y + static_cast<int>((l.screenHeight - screen.y) * l.box.height / l.screenHeight)};
}

Vector2 ScreenCentre(const std::string& path) {
    auto* rect = dynamic_cast<RectTransform*>(GameObject::Find(path)->transform());
    auto corners = rect->GetWorldCorners();
    Vector3 c = (corners[0] + corners[2]) * 0.5f;
    return {c.x, c.y};
}

TEST_F(WindowOnDisplay, TheDesktopsQuitQuestionIsDrawnInTheWindowAndTakesItsClicks) {
    NativePlatform::Reset();  // the desktop stand-in
    GameObject::New("base")->AddComponent<BackKeyToNative>();
    Uint32 boxPixel = 0, noPixel = 0, afterNo = 0;
    bool asked = false, answered = false;
    SDL_Point box{}, no{}, noFace{};
    auto* steps = GameObject::New("steps")->AddComponent<EachFrame>();
    steps->step = [&](int frame) {
        const auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
        SDL_Event key{};
        key.key.keysym.sym = SDLK_ESCAPE;
        if (frame == 3) {
            key.type = SDL_KEYDOWN;
            push(key);
        } else if (frame == 4) {
            key.type = SDL_KEYUP;
            push(key);
        } else if (frame == 8) {
            asked = GameObject::Find("DesktopQuit/Box") != nullptr;
            if (!asked) return Application::Quit();
            box = WindowPoint(window->Layout(), ScreenCentre("DesktopQuit/Box/Question") + Vector2{0, 80});
            no = WindowPoint(window->Layout(), ScreenCentre("DesktopQuit/Box/No"));
            // Left of the word, where only the button's face is drawn.
            noFace = WindowPoint(window->Layout(), ScreenCentre("DesktopQuit/Box/No") - Vector2{120, 0});
        } else if (frame == 10 || frame == 11) {
            SDL_Event click{};
            click.type = frame == 10 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            click.button.button = SDL_BUTTON_LEFT;
            click.button.x = no.x;
            click.button.y = no.y;
            push(click);
        } else if (frame == 14) {
            answered = GameObject::Find("DesktopQuit") == nullptr;
            Application::Quit();
        }
    };
    WindowOptions options;
    options.width = 400;
    options.height = 300;
    options.afterDraw = [&](SDL_Renderer* r, int, int) {
        auto at = [r](SDL_Point p) {
            Uint32 pixel = 0;
            SDL_Rect one{p.x, p.y, 1, 1};
            SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
            return pixel;
        };
        if (steps->frame == 9) boxPixel = at(box), noPixel = at(noFace);
        if (steps->frame == 13) afterNo = at(box);
    };
    window = std::make_unique<Window>(options);
    EXPECT_TRUE(window->Run());
    ASSERT_TRUE(asked) << "Escape in the window asked the native side, which asked the player";
    const auto rgb = [](Uint32 p) {
        const auto* b = reinterpret_cast<const Uint8*>(&p);
        return std::vector<int>{b[0], b[1], b[2]};
    };
    const auto near = [](std::vector<int> a, std::vector<int> b) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(a[i] - b[i]) > 16) return false;
        return true;
    };
    EXPECT_TRUE(near(rgb(boxPixel), {252, 245, 230})) << "the question's box";
    EXPECT_TRUE(near(rgb(noPixel), {77, 153, 89})) << "the no button";
    EXPECT_TRUE(answered) << "the click on no took the question away";
    EXPECT_TRUE(near(rgb(afterNo), {255, 0, 0})) << "the game's picture again";
}

}  // namespace
