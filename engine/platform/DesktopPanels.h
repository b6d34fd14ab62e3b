#pragma once
// What the desktop stand-in of the native library shows where a phone shows its own screens: a
// full-screen advert placeholder (an interstitial or a rewarded video) with a countdown and a close
// button, and the small quit question a phone asks at its back key. They are plain UI objects on a canvas
// above every other, kept across scene loads, so the window and the off-screen renderer draw them and
// taps (the mouse, an automation script's `tap`) reach their buttons:
//
//     DesktopAdvert/Panel/{Title, Note, Countdown, Close/Label}
//     DesktopQuit/Box/{Question, Yes/Label, No/Label}
#include <functional>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Text;

// The root of one panel: counts its seconds down in real time (a stopped game clock does not hold it)
// and shows what is left in its countdown text.
class DesktopPanel : public MonoBehaviour {
public:
    // Seconds until onTimeUp; 0 or less: no countdown.
    float secondsLeft = 0;
    // The countdown's text, "{0}" standing for the whole seconds left.
    std::string countdownFormat;
    Ref<Text> countdown;
    std::function<void()> onTimeUp;

    void Update() override;
    void ShowCountdown();
};

class DesktopPanels {
public:
    DesktopPanels() = delete;

    static constexpr const char* kAdvertName = "DesktopAdvert";
    static constexpr const char* kQuitName = "DesktopQuit";

    struct Advert {
        std::string title;            // "Advert placeholder"
        std::string note;             // a line on what it stands for
        std::string countdownFormat;  // "Closes in {0} s"
        float seconds = 0;
        std::function<void()> onClose;   // the close button
        std::function<void()> onTimeUp;  // the countdown ran out
    };
    // The advert panel; the caller destroys it (Close) when it is done.
    static GameObject* ShowAdvert(const Advert& advert);

    // The quit question with its two answers.
    static GameObject* ShowQuitQuestion(std::function<void()> onYes, std::function<void()> onNo);

    // Destroys a panel made here (nothing for null).
    static void Close(GameObject* panel);
};

}  // namespace engine
