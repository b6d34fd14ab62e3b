#pragma once
// What the story and side-story win screens share: the nodes they look up once, the coin line and the
// Double button, the progress bar's two animated properties, the button reveal, the doubling for a
// rewarded video with its 1.1 s lock, and Share. Each screen adds its own opening and its own exits.
#include <string>

#include "MiniFramework/BaseView.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
}

class ResultViewBase : public BaseView {
public:
    static constexpr float kInterstitialDelay = 0.3f;
    static constexpr float kFollowUpDelay = 1.0f;
    static constexpr float kBarSeconds = 1.0f;
    static constexpr float kButtonsDelay = 2.5f;
    static constexpr float kDoubleLockSeconds = 1.1f;
    static constexpr float kGoldTurnSeconds = 3.0f;
    static constexpr float kNotchDrop = 85.0f;
    static constexpr const char* kShareText = "10025";

    engine::Ref<engine::Text> goldTex;
    engine::Ref<engine::Text> doubleValueTex;
    engine::Ref<engine::Text> doubleCntTex;
    engine::Ref<engine::Transform> skinNode;
    engine::Ref<engine::Image> skinProgress;
    engine::Ref<engine::Text> skinProgressTex;
    engine::Ref<engine::Transform> doubleBtn;
    engine::Ref<engine::Transform> contiune;
    engine::Ref<engine::Transform> reset;
    engine::Ref<engine::Transform> homeBtn;
    engine::Ref<engine::Transform> ShareBtn;

    engine::Tween FillAmountAni;
    engine::Tween RateAni;
    bool isClick = false;
    bool isClickHome = false;
    float time = 0;
    bool isClickDouble = false;
    bool isClickReset = false;

    int CurrentRate() const { return currentRate; }
    // Also writes the percentage under the bar.
    void SetCurrentRate(int value);
    float CurrentFillAmount() const { return currentFillAmount; }
    void SetCurrentFillAmount(float value);

    // Stops the two bar tweens where they are.
    void ResetAni();
    void OnDouble(engine::GameObject*);
    void OnShare(engine::GameObject*);

    void Awake() override;
    void Update() override;

protected:
    // The node below the screen's root, logged when the template lacks it.
    engine::Transform* Child(const char* path) const;
    static void SetShown(engine::Transform* node, bool shown);
    // Taps on the node, when it exists, go to the handler.
    void Bind(engine::Transform* node, void (ResultViewBase::*handler)(engine::GameObject*));
    template <class View>
    void BindAs(engine::Transform* node, void (View::*handler)(engine::GameObject*)) {
        Bind(node, static_cast<void (ResultViewBase::*)(engine::GameObject*)>(handler));
    }
    // Both bar properties from their current values to the end ones, over a second.
    void TweenBar(float fillAmount, int rate);
    // Clears the four tap flags, pays the win through the coin counter from "Gold" and writes the coin
    // line and the Double button's texts for that amount.
    void PayWin(int gold);
    // Double at once, the rest after 2.5 s.
    void DelayShowBtn();
    // The second step of the reveal.
    virtual void ShowLaterBtns() = 0;
    // The coins one win pays here.
    virtual int WinGold() const = 0;
    // Ends the delayed steps of the opening that are still to come.
    void StopRoutines();

    engine::RoutineHandle interstitial;
    engine::RoutineHandle followUp;
    engine::RoutineHandle buttons;

private:
    int currentRate = 0;
    float currentFillAmount = 0;
};
