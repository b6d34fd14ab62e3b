#pragma once
// The scene switches the rest of the game calls: the first choice after boot, home or levels, and the
// consent page.
#include <functional>
#include <string>

namespace engine {
class Transform;
}

namespace MiniFramework {

class API {
public:
    enum class Scene { GAMESCENE = 0, DRESSSCENE = 1 };

    // Home when the player has passed the first level, else straight into it; the first time after a
    // development run named its first scene (firstScene), that scene instead.
    // A covered player who refused a consent also gets the consent reminder window on top.
    static void StartGame();
    // The scene a development run asked to start in ("GameScene", "DressScene" or "GDPR"); the boot
    // still runs first, and its StartGame goes there once.
    static inline std::string firstScene;
    // Closes the open screens (not those kept for ever), covers the screen, tells the bus and loads the
    // scene alone.
    static void LoadScene(Scene scene);

    // Closes every screen, the consent reminder too, reports a running level as left for the consent
    // page and loads "GDPR" alone. No black cover and no CHANGE_SCENE: the consent page has neither.
    static void LoadGDPR();
    // The consent answer as a tracking event "gdpr" (at the highest unlocked level) and a social event.
    static void GDPR_YK(int type, const std::string& text);
    // Hides the cross-promotion view when there is one.
    static void HideNewCrossHop();
    // Shows the floating cross-promotion over tran, sized by the screen distances from a to b (width) and
    // from a to c (height), and reports the step for pos; a holder that is not ready only reports it.
    // Nothing without a holder or once adverts were bought away.
    static void ShowNewCrossForCenterBottomHop(int pos, engine::Transform* tran, engine::Transform* a,
                                               engine::Transform* b, engine::Transform* c);

    static const char* SceneName(Scene scene);

    // What the scene flow needs of the cross-promotion holder, wired in when it exists. An unset link
    // reads as no cross-promotion.
    struct Links {
        std::function<void()> hideCrossPromo;
    };
    static inline Links links;
};

}  // namespace MiniFramework
