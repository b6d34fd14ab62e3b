/*
 * Drives the cover image: Awake finds it, and each Init sets whether it blocks the pointer and may
 * start the fade.
 */
#include "MiniFramework/BlackView.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

void BlackView::Awake() {
    engine::Transform* bg = transform()->Find("BG");
    BG = bg ? bg->gameObject()->GetComponent<engine::Image>() : nullptr;
    if (!BG) engine::Debug::LogError("BlackView: no Image on the child BG");
}

void BlackView::Init(const ViewArgs& args) {
    BaseView::Init(args);
    // The pointer form of any_cast gives null for another type instead of throwing, so a wrong
    // argument is logged.
    const bool* fade = args.empty() ? nullptr : std::any_cast<bool>(&args[0]);
    if (!fade) {
        engine::Debug::LogError("BlackView.Init needs a bool: true fades the cover out");
        return;
    }
    if (!BG) return;
    // A faded cover stays in place but must not catch the pointer, or nothing under it can be dragged.
    BG->raycastTarget = !*fade;
    if (!*fade) return;
    engine::Ref<engine::Image> bg = BG;
    // The image may be destroyed during the fade, so both callbacks check their reference before
    // they use it.
    engine::Tweens::To([bg] { return bg ? bg->color : engine::Color::Clear(); },
                       [bg](engine::Color c) {
                           if (bg) bg->color = c;
                       },
                       engine::Color::Clear(), kFadeSeconds)
        .SetTarget(bg.Get());
}
