/*
 * Plays a single white flash around a callback. ShowMask makes the object and stores the callback,
 * Start finds the image and starts Flash, and Flash drives the alpha, runs the callback between
 * its two loops and destroys the object.
 */
#include "MiniFramework/MaskView.h"

#include "MiniFramework/UIManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/Instantiate.h"

namespace {
const char* kTemplate = "UI/Prefab/MaskView";
}

// The mask destroys itself when the flash ends, so a caller must not use the returned pointer
// after that.
MaskView* MaskView::ShowMask(std::function<void()> call) {
    engine::Transform* root = UIManager::UiRoot();
    if (!root) return nullptr;
    engine::GameObject* go = engine::InstantiatePath(kTemplate, root);
    if (!go) return nullptr;
    auto* mask = go->GetComponent<MaskView>();
    if (!mask) {
        engine::Debug::LogError(std::string("MaskView: the template ") + kTemplate + " has no MaskView");
        engine::Object::Destroy(go);
        return nullptr;
    }
    mask->callBack = std::move(call);
    return mask;
}

void MaskView::Start() {
    img = GetComponentInChildren<engine::Image>();
    StartCoroutine(Flash());
}

void MaskView::SetAlpha(float alpha) {
    if (engine::Image* image = img.Get()) image->color = engine::Color(1, 1, 1, alpha);
}

engine::Routine MaskView::Flash() {
    // Each frame: the phase's time left after this frame; the phase ends on the first frame it is below 0.
    float t = kRiseSeconds;
    while ((t -= engine::Time::DeltaTime()) >= 0) {
        // As t falls from 0.5 to 0 the alpha climbs from 0 to 1; 0.25 s left gives 0.5.
        SetAlpha(1 - 2 * t);
        co_await engine::NextFrame{};
    }
    // A failing callback must not leave the screen covered in white.
    if (callBack) engine::World::SafeCall(this, "MaskView callback", callBack);
    t = kFallSeconds;
    while ((t -= engine::Time::DeltaTime()) >= 0) {
        // At 0.3 s left this gives 0.6, so the fall starts with a step down from the peak.
        SetAlpha(2 * t);
        co_await engine::NextFrame{};
    }
    engine::Object::Destroy(gameObject());
}
