/*
 * Reacts to pointer events on a button: pressing tints the whole subtree, releasing restores it,
 * and a click plays sound and haptics according to the configured type. The tint has its own
 * switch, so a button of type None still darkens while pressed.
 */
#include "screens/ButtonSoundEffect.h"

#include "data/Common.h"
#include "data/UserData.h"
#include "data/Voice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"

void ButtonSoundEffect::PlayColorChange(engine::Transform* node, engine::Color colour) {
    if (!NeedChangeColor || !node) return;
    // Colour only: a tint's alpha is how a toggle hides its mark, and a press must not show it.
    for (engine::Graphic* graphic : node->gameObject()->GetComponents<engine::Graphic>())
        graphic->CrossFadeColor(colour, 0, true, false);
    // Goes depth first through all descendants, so nested labels and icons take the same tint as
    // the button.
    for (int i = 0; i < node->ChildCount(); ++i) PlayColorChange(node->GetChild(i), colour);
}

void ButtonSoundEffect::PlayVoice() {
    if (Voice::GetVoice()) Common::PlaySoundEffect(kSound);
}

void ButtonSoundEffect::PlayShake() {
    if (UserData::Single().IsShake()) Common::PlayUIImpactFeedback(kHapticType);
}

void ButtonSoundEffect::PlayScale() {
    engine::Ref<engine::Transform> button(transform());
    // The shrink starts when the growth completes, giving 0.1 seconds in all, and ends at scale 1
    // whatever the scale was before. The button may be destroyed in between, hence the Ref that is
    // tested before the second tween.
    engine::DOScale(transform(), kScaleUp, kScaleSeconds).OnComplete([button] {
        if (engine::Transform* t = button.Get()) engine::DOScale(t, 1.0f, kScaleSeconds);
    });
}

void ButtonSoundEffect::OnEnable() {
    // A button hidden while pressed comes back untinted.
    PlayColorChange(transform(), engine::Color::White());
}

void ButtonSoundEffect::OnPointerClick(engine::PointerEventData&) {
    switch (type) {
        case ButtonType::Voice:
            PlayVoice();
            break;
        case ButtonType::Shake:
            PlayShake();
            break;
        case ButtonType::ALL:
            PlayVoice();
            PlayShake();
            break;
        case ButtonType::None:
            break;
    }
}

void ButtonSoundEffect::OnPointerDown(engine::PointerEventData&) {
    PlayColorChange(transform(), PressColor);
}

void ButtonSoundEffect::OnPointerUp(engine::PointerEventData&) {
    PlayColorChange(transform(), engine::Color::White());
}
