#pragma once
// Mouse, touch, keys and axes as the game reads them. The window (or a test, or the automation script)
// feeds the raw state; edges (down this frame, up this frame) are worked out once per frame.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class KeyCode {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    LeftShift = 304,
    LeftControl = 306,
    Mouse0 = 323,
    Mouse1,
    Mouse2,
};

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Screen pixels, origin at the bottom left.
    static Vector3 MousePosition();
    static int TouchCount();
    static Touch GetTouch(int index);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool AnyKey();
    // Text typed this frame (UTF-8), for the focused input field.
    static const std::string& TextInput();
    static float GetAxis(const std::string& name);
    // Looks a key up by its name ("escape", "a", "return", ...); None when unknown.
    static KeyCode KeyFromName(const std::string& name);

    // Feeding the state; takes effect in the next frame's input step.
    static void SetMouseButton(int button, bool down);
    static void SetMousePosition(Vector2 position);
    static void SetKey(KeyCode key, bool down);
    static void SetAxis(const std::string& name, float value);
    static void SetTouches(std::vector<Touch> touches);
    // A key pressed and released within one frame still reads as down for that frame.
    static void TapKey(KeyCode key);
    // Text from the keyboard (UTF-8); what arrives before a frame's input step is that frame's text.
    static void AppendTextInput(std::string text);

    // Engine internals.
    static void BeginFrame();
    static void Reset();
};

}  // namespace engine
