#pragma once
// An on/off switch: the "on" background shows when on and the knob sits at one end or the other.
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {
class Button;
class FieldVisitor;
}  // namespace engine

class SwitchButton : public engine::MonoBehaviour {
    ENGINE_COMPONENT(SwitchButton)
public:
    static constexpr float openPos = 31;
    static constexpr float closePos = -2;

    // Raised with the new state when the player flips the switch.
    std::function<void(bool)> OnChange;
    engine::Ref<engine::Button> openbg;
    engine::Ref<engine::Button> closebg;
    engine::Ref<engine::Button> dot;
    bool Ison = true;
    engine::Vector3 dotVec;
    bool init = false;

    void Fields(engine::FieldVisitor& f);
    void Start() override;

    // Sets the state without raising OnChange.
    void SetIson(bool ison);
    void Click();
    void Switch();

private:
    void RememberKnob();
};
