#pragma once
// Feedback on a tapped button: the whole button with its labels and icons darkens while pressed, and a
// click plays the button sound, a haptic pulse, or both. Placed on buttons in the screen templates.
#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class Transform;
}

class ButtonSoundEffect : public engine::MonoBehaviour,
                          public engine::IPointerClickHandler,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler {
    ENGINE_COMPONENT(ButtonSoundEffect)

public:
    enum class ButtonType { None = 0, Voice = 1, Shake = 2, ALL = 3 };

    static constexpr engine::Color PressColor{0.86f, 0.86f, 0.86f, 1.0f};
    static constexpr const char* kSound = "Common:button";
    static constexpr int kHapticType = 2;
    static constexpr float kScaleUp = 1.1f;
    static constexpr float kScaleSeconds = 0.05f;

    ButtonType type = ButtonType::None;
    bool NeedChangeColor = true;

    // Tints every graphic of the node and its descendants; the graphics keep their own colours, the
    // tint multiplies them.
    void PlayColorChange(engine::Transform* node, engine::Color colour);
    void PlayVoice();
    void PlayShake();
    // A short bounce of the button.
    void PlayScale();

    void OnEnable() override;
    void OnPointerClick(engine::PointerEventData&) override;
    void OnPointerDown(engine::PointerEventData&) override;
    void OnPointerUp(engine::PointerEventData&) override;
    void Fields(engine::FieldVisitor& f) {
        f.Field("type", type);
        f.Field("NeedChangeColor", NeedChangeColor);
    }
};
