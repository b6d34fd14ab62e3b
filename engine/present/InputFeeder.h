#pragma once
// Turns the window's SDL events into engine::Input, as a phone would feed it: the mouse and fingers mapped
// from window pixels through the letterbox into game-screen pixels (origin bottom left), keys (Escape and
// the Android back key are the phone's back key), the wheel, and typed text for input fields.
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/present/Letterbox.h"

union SDL_Event;

namespace engine {

class InputFeeder {
public:
    struct Layout {
        LetterboxRect box;                      // where the game screen is drawn, in window pixels
        int windowWidth = 0, windowHeight = 0;  // the window's drawable size in pixels
        int screenWidth = 1080, screenHeight = 2340;
        float pixelsPerPoint = 1;  // mouse events come in window points; high-DPI windows have more pixels
    };
    struct Point {
        Vector2 position;     // game-screen pixels, clamped onto the screen
        bool inside = false;  // false in the bars
    };
    static Point MapPointer(const Layout& layout, Vector2 windowPixel);
    // The engine's key for an SDL key code; None for keys the game has no use for.
    static KeyCode KeyFromSdl(int32_t sdlKey);

    void SetLayout(const Layout& layout) { layout_ = layout; }
    const Layout& GetLayout() const { return layout_; }
    // Feeds one event; false when it is not input (the window deals with the rest).
    bool Handle(const SDL_Event& e);
    // Before each engine step: hands over the frame's touches and wheel.
    void BeginFrame();
    // After the step: the wheel comes to rest.
    void EndFrame();

private:
    struct Finger {
        Touch touch;
        bool endsNextFrame = false;  // went down and up within one frame: Began now, Ended in the next
    };
    static int MouseButton(uint8_t sdlButton);
    int FreeFingerId() const;

    Layout layout_;
    bool held_[3] = {false, false, false};
    std::map<int64_t, Finger> fingers_;  // by SDL finger id
    std::set<int64_t> ignoredFingers_;   // went down in the bars
    bool touchesLastFrame_ = false;
    std::set<KeyCode> downSinceFrame_;
    float wheel_ = 0;
};

}  // namespace engine
