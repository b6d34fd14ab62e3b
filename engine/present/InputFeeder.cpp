/*
 * Turns SDL events into the state the game reads from Input. Handle passes mouse, key and text
 * events on as they arrive, but gathers wheel turns and fingers in members until BeginFrame hands
 * them over. A frame therefore runs in this order: its events through Handle, BeginFrame, the
 * game's step, then EndFrame, which takes the wheel value back. Mouse and finger positions both go
 * through MapPointer, so they share one mapping from window to game screen.
 */
#include "engine/present/InputFeeder.h"

#include <SDL.h>

#include <algorithm>

namespace engine {
namespace {
// One notch of the wheel, as the phone engine's scroll axis reports it.
constexpr float kWheelStep = 0.1f;
}  // namespace

InputFeeder::Point InputFeeder::MapPointer(const Layout& layout, Vector2 windowPixel) {
    Point p;
    const LetterboxRect& box = layout.box;
    if (box.width <= 0 || box.height <= 0) return p;
    p.inside =
        Letterbox::WindowToScreen(box, windowPixel, layout.screenWidth, layout.screenHeight, p.position);
    if (!p.inside) {
        // Off the game screen the pointer stays on its edge, so a drag that leaves it still ends somewhere.
        Vector2 edge{
            std::clamp(windowPixel.x, static_cast<float>(box.x), static_cast<float>(box.x + box.width)),
            std::clamp(windowPixel.y, static_cast<float>(box.y), static_cast<float>(box.y + box.height))};
        // The result is dropped on purpose: inside stays false while position gets the edge point.
        // With a box from x=100 to 500, a pointer at x=50 is mapped as if at 100.
        Letterbox::WindowToScreen(box, edge, layout.screenWidth, layout.screenHeight, p.position);
    }
    return p;
}

// The range cases rely on both SDL and KeyCode numbering these keys in sequence, so SDLK_c becomes
// A + 2. Keys without a counterpart give None, which Handle drops.
KeyCode InputFeeder::KeyFromSdl(int32_t k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return KeyCode::LeftShift;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return KeyCode::LeftControl;
        default:
            return KeyCode::None;
    }
}

// The result indexes held_, so callers must rule out -1 first.
int InputFeeder::MouseButton(uint8_t b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// With 0 and 2 taken the answer is 1. A lifted finger keeps its number until BeginFrame has
// reported its end and erased it.
int InputFeeder::FreeFingerId() const {
    // Phones number the fingers on the glass from 0, reusing a lifted finger's number.
    for (int id = 0;; ++id) {
        bool used = std::any_of(fingers_.begin(), fingers_.end(),
                                [id](const auto& f) { return f.second.touch.fingerId == id; });
        if (!used) return id;
    }
}

// True means the event's type is dealt with here, even when the event itself is dropped; false is
// left for other types.
bool InputFeeder::Handle(const SDL_Event& e) {
    // SDL gives mouse positions in window points, which differ from pixels on high-density
    // displays.
    auto mouse = [this](int x, int y) {
        return MapPointer(layout_, {x * layout_.pixelsPerPoint, y * layout_.pixelsPerPoint});
    };
    // Finger positions come as fractions of the window, hence the scaling by its size.
    auto finger = [this](float nx, float ny) {
        return MapPointer(layout_, {nx * layout_.windowWidth, ny * layout_.windowHeight});
    };
    switch (e.type) {
        case SDL_MOUSEMOTION:
            Input::SetMousePosition(mouse(e.motion.x, e.motion.y).position);
            return true;
        case SDL_MOUSEBUTTONDOWN: {
            int b = MouseButton(e.button.button);
            Point p = mouse(e.button.x, e.button.y);
            if (b < 0 || !p.inside) return true;  // a press in the bars is not on the phone
            Input::SetMousePosition(p.position);
            Input::SetMouseButton(b, true);
            held_[b] = true;
            return true;
        }
        case SDL_MOUSEBUTTONUP: {
            int b = MouseButton(e.button.button);
            // Only a press that was passed on gets its release passed on. The release counts even
            // over the bars, or the button would stay down for the game.
            if (b < 0 || !held_[b]) return true;
            Input::SetMousePosition(mouse(e.button.x, e.button.y).position);
            Input::SetMouseButton(b, false);
            held_[b] = false;
            return true;
        }
        case SDL_MOUSEWHEEL:
            // SDL negates the amount when the direction is flipped; the sign here undoes that.
            // Turns add up until the next BeginFrame.
            wheel_ += (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f) * e.wheel.preciseY;
            return true;
        case SDL_FINGERDOWN: {
            Point p = finger(e.tfinger.x, e.tfinger.y);
            if (!p.inside) {
                ignoredFingers_.insert(e.tfinger.fingerId);
                return true;
            }
            Finger f;
            f.touch.fingerId = FreeFingerId();
            f.touch.position = p.position;
            f.touch.phase = TouchPhase::Began;
            fingers_[e.tfinger.fingerId] = f;
            return true;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            auto it = fingers_.find(e.tfinger.fingerId);
            // A finger that went down in the bars has no entry, so it stays without effect even
            // when it slides onto the game screen.
            if (it == fingers_.end()) {
                if (e.type == SDL_FINGERUP) ignoredFingers_.erase(e.tfinger.fingerId);
                return true;
            }
            Touch& t = it->second.touch;
            Vector2 at = finger(e.tfinger.x, e.tfinger.y).position;
            // Several moves can arrive within one frame, so the delta adds up: 3 and then 4 pixels
            // report as 7.
            t.deltaPosition = t.deltaPosition + (at - t.position);
            t.position = at;
            if (e.type == SDL_FINGERUP) {
                // The game has not seen this touch begin yet. Setting Ended now would hide the
                // start, so the end waits one frame.
                if (t.phase == TouchPhase::Began)
                    it->second.endsNextFrame = true;
                else
                    t.phase = TouchPhase::Ended;
            } else if (t.phase != TouchPhase::Began) {
                // A new touch that moves before its first report stays Began, with the movement in
                // its delta.
                t.phase = TouchPhase::Moved;
            }
            return true;
        }
        case SDL_KEYDOWN: {
            KeyCode k = KeyFromSdl(e.key.keysym.sym);
            if (k == KeyCode::None) return true;
            if (e.key.repeat) {
                // Held backspace keeps deleting, as a phone keyboard does.
                if (k == KeyCode::Backspace) Input::TapKey(k);
                return true;
            }
            Input::SetKey(k, true);
            // Remembers presses since the last BeginFrame, which tells a quick tap from the
            // release of a key held longer.
            downSinceFrame_.insert(k);
            return true;
        }
        case SDL_KEYUP: {
            KeyCode k = KeyFromSdl(e.key.keysym.sym);
            if (k == KeyCode::None) return true;
            Input::SetKey(k, false);
            // Down and up between two frames: the game still sees the press.
            if (downSinceFrame_.count(k)) Input::TapKey(k);
            return true;
        }
        case SDL_TEXTINPUT:
            Input::AppendTextInput(e.text.text);
            return true;
        default:
            return false;
    }
}

void InputFeeder::BeginFrame() {
    downSinceFrame_.clear();
    if (wheel_ != 0) Input::SetAxis("Mouse ScrollWheel", wheel_ * kWheelStep);
    wheel_ = 0;

    // After the last finger goes, one more pass is needed to replace the old touches with an empty
    // list.
    if (fingers_.empty() && !touchesLastFrame_) return;
    std::vector<Touch> touches;
    for (auto& [id, f] : fingers_) touches.push_back(f.touch);
    // Gives the game a steady order by finger number, whatever order the map holds them in.
    std::sort(touches.begin(), touches.end(),
              [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
    Input::SetTouches(std::move(touches));
    // Taken before ended fingers are erased below, so a frame that reports the last Ended still
    // counts as having touches.
    touchesLastFrame_ = !fingers_.empty();

    // What this frame reported moves on for the next: ended fingers go, the rest rest.
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        Touch& t = it->second.touch;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            it = fingers_.erase(it);
            continue;
        }
        // A quick tap thus reads Began in one frame and Ended in the next, then is erased. A
        // finger that stays down without moving reads Stationary.
        t.phase = it->second.endsNextFrame ? TouchPhase::Ended : TouchPhase::Stationary;
        it->second.endsNextFrame = false;
        t.deltaPosition = {};
        ++it;
    }
}

void InputFeeder::EndFrame() {
    // BeginFrame leaves the axis alone when the wheel is still, so without this reset one notch
    // would keep scrolling.
    Input::SetAxis("Mouse ScrollWheel", 0);
}

}  // namespace engine
