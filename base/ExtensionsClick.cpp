/*
 * Hooks press and release handlers onto an object's event listener. A press may start a shrink
 * tween; a release starts a tween back to full scale, and the caller's callback runs only from
 * that tween's completion. The tweens share one tag, which lets a finishing release look for
 * others still running and drop its callback when it finds one.
 */
#include "base/EventTriggerListener.h"
#include "base/Extensions.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"

namespace ContainerCoreMain {

void Extensions::OnUpClick(engine::GameObject* go,
                           std::function<void(engine::GameObject*, engine::PointerEventData&)> callback,
                           bool scaleEffect) {
    if (!go) {
        engine::Debug::LogError("Extensions.OnUpClick: no object");
        return;
    }
    ARDEO::MODULE::EventTriggerListener* listener = ARDEO::MODULE::EventTriggerListener::Get(go);
    if (!listener) return;
    listener->OnDown = [scaleEffect](engine::GameObject* g, engine::PointerEventData&) {
        if (scaleEffect)
            engine::DOScale(g->transform(), 0.8f, 0.1f).SetEase(engine::Ease::InBack).SetTag(kButtonTweenTag);
    };
    // This tween runs even without scaleEffect, because the callback hangs on its completion.
    listener->OnUp = [callback](engine::GameObject* g, engine::PointerEventData& e) {
        engine::Tween release = engine::DOScale(g->transform(), 1.0f, 0.1f)
                                    .SetEase(engine::Ease::OutBack)
                                    .SetDelay(0.1f)
                                    .SetTag(kButtonTweenTag);
        // Completion comes after a delay and a tween, so the object is held through a Ref and
        // tested again before the callback.
        engine::Ref<engine::GameObject> target(g);
        // The handle does not own the tween, so the tween may hold its own handle.
        release.OnComplete([callback, target, data = e, release]() mutable {
            // A release that ends while another button's effect still runs is swallowed.
            for (const engine::Tween& other : engine::Tweens::TweensByTag(kButtonTweenTag, true))
                if (!other.SameAs(release)) return;
            if (target && callback) callback(target.Get(), data);
        });
    };
}

}  // namespace ContainerCoreMain
