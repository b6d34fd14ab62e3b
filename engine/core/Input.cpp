/*
 * Keeps two versions of the input: the raw state written by the setters, and the frame state read
 * by the getters. BeginFrame copies one to the other once per frame and finds presses and releases
 * by comparing with the frame before. Axes are the exception: they have a single map, so a new
 * value can be read at once. Nothing here is locked, so feeding and reading belong on one thread.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace engine {
namespace {
struct InputState {
    // What the feeder says now, and what the game sees this frame.
    bool rawMouse[3] = {false, false, false};
    bool mouse[3] = {false, false, false};
    bool mouseDown[3] = {false, false, false};
    bool mouseUp[3] = {false, false, false};
    // Remembers a press until the next BeginFrame, even if the button has been released by then.
    bool pressedSinceFrame[3] = {false, false, false};
    Vector2 rawMousePos, mousePos;
    std::set<KeyCode> rawKeys, keys, keysDown, keysUp, tapped;
    std::map<std::string, float> axes;
    std::vector<Touch> rawTouches, touches;
    std::string rawText, text;
};
InputState g_in;

bool ValidButton(int b) {
    return b >= 0 && b < 3;
}
}  // namespace

bool Input::GetMouseButton(int b) {
    return ValidButton(b) && g_in.mouse[b];
}
bool Input::GetMouseButtonDown(int b) {
    return ValidButton(b) && g_in.mouseDown[b];
}
bool Input::GetMouseButtonUp(int b) {
    return ValidButton(b) && g_in.mouseUp[b];
}
Vector3 Input::MousePosition() {
    return {g_in.mousePos.x, g_in.mousePos.y, 0};
}
int Input::TouchCount() {
    return static_cast<int>(g_in.touches.size());
}
Touch Input::GetTouch(int i) {
    // A bad index gives a default Touch, whose phase is Began and finger id 0. It looks like a
    // real touch, so check TouchCount first.
    return i >= 0 && i < TouchCount() ? g_in.touches[static_cast<size_t>(i)] : Touch{};
}
bool Input::GetKey(KeyCode k) {
    return g_in.keys.count(k) != 0;
}
bool Input::GetKeyDown(KeyCode k) {
    return g_in.keysDown.count(k) != 0;
}
bool Input::GetKeyUp(KeyCode k) {
    return g_in.keysUp.count(k) != 0;
}
const std::string& Input::TextInput() {
    return g_in.text;
}
bool Input::AnyKey() {
    return !g_in.keys.empty() || g_in.mouse[0] || g_in.mouse[1] || g_in.mouse[2];
}

float Input::GetAxis(const std::string& name) {
    auto it = g_in.axes.find(name);
    return it == g_in.axes.end() ? 0.0f : it->second;
}

KeyCode Input::KeyFromName(const std::string& name) {
    std::string n;
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast.
    for (char c : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const std::map<std::string, KeyCode> named = {
        {"escape", KeyCode::Escape},       {"back", KeyCode::Escape},    {"return", KeyCode::Return},
        {"enter", KeyCode::Return},        {"space", KeyCode::Space},    {"tab", KeyCode::Tab},
        {"backspace", KeyCode::Backspace}, {"delete", KeyCode::Delete},  {"up", KeyCode::UpArrow},
        {"down", KeyCode::DownArrow},      {"left", KeyCode::LeftArrow}, {"right", KeyCode::RightArrow},
    };
    if (auto it = named.find(n); it != named.end()) return it->second;
    // Letter codes equal the lower-case ASCII values: "C" becomes 'c', which is 99, and KeyCode::C
    // is 97 + 2.
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return static_cast<KeyCode>(n[0]);
    // Digits count up from Alpha0: "7" gives 48 + 7 = 55, which is Alpha7.
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (n[0] - '0'));
    return KeyCode::None;
}

void Input::SetMouseButton(int b, bool down) {
    if (!ValidButton(b)) return;
    g_in.rawMouse[b] = down;
    if (down) g_in.pressedSinceFrame[b] = true;
}
void Input::SetMousePosition(Vector2 p) {
    g_in.rawMousePos = p;
}
void Input::SetKey(KeyCode k, bool down) {
    if (down)
        g_in.rawKeys.insert(k);
    else
        g_in.rawKeys.erase(k);
}
void Input::TapKey(KeyCode k) {
    g_in.tapped.insert(k);
}
void Input::AppendTextInput(std::string text) {
    g_in.rawText += text;
}
void Input::SetAxis(const std::string& name, float v) {
    g_in.axes[name] = v;
}
void Input::SetTouches(std::vector<Touch> touches) {
    g_in.rawTouches = std::move(touches);
}

void Input::BeginFrame() {
    for (int b = 0; b < 3; ++b) {
        // For a quick click the button was up before and is up now, but a press was noted. Down
        // and up are then both true for this frame, while GetMouseButton stays false.
        bool was = g_in.mouse[b];
        // A click that went down and up between two frames still counts as a press and a release.
        bool quick = g_in.pressedSinceFrame[b] && !g_in.rawMouse[b] && !was;
        g_in.mouse[b] = g_in.rawMouse[b];
        g_in.mouseDown[b] = (!was && g_in.mouse[b]) || quick;
        g_in.mouseUp[b] = (was && !g_in.mouse[b]) || quick;
        g_in.pressedSinceFrame[b] = false;
    }
    g_in.mousePos = g_in.rawMousePos;
    // Both edge loops compare with the keys of the frame before, so g_in.keys may be replaced only
    // after them.
    std::set<KeyCode> now = g_in.rawKeys;
    g_in.keysDown.clear();
    g_in.keysUp.clear();
    for (KeyCode k : now)
        if (!g_in.keys.count(k)) g_in.keysDown.insert(k);
    for (KeyCode k : g_in.keys)
        if (!now.count(k)) g_in.keysUp.insert(k);
    // A tapped key gets its down edge, and its up edge too unless it is also being held. It is not
    // added to the held keys, so GetKey does not report it.
    for (KeyCode k : g_in.tapped) {
        g_in.keysDown.insert(k);
        if (!now.count(k)) g_in.keysUp.insert(k);
    }
    g_in.tapped.clear();
    g_in.keys = now;
    // Copied before the clean-up below, so the game still sees an ended touch in this frame.
    g_in.touches = g_in.rawTouches;
    g_in.text = std::move(g_in.rawText);
    // A moved-from string has an unspecified value, so it is cleared to keep old text out of the
    // next frame.
    g_in.rawText.clear();
    // Touches that ended are reported for one frame only.
    std::erase_if(g_in.rawTouches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // A touch that the feeder does not send again reads as Stationary in the next frame, so its
    // Began is not seen twice.
    for (auto& t : g_in.rawTouches)
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
}

void Input::Reset() {
    g_in = InputState{};
}

}  // namespace engine
