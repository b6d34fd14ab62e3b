#pragma once
// Gives a spawned effect object a lifetime: it destroys its object once its duration has run out.
#include "engine/core/MonoBehaviour.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"

namespace Widget {

class Effect : public engine::MonoBehaviour {
    ENGINE_COMPONENT(Effect)

public:
    static constexpr float kDefaultDuration = 60.0f;

    // Seconds of game time left; callers set it right after adding the component.
    void SetDuration(float seconds) { _duration = seconds; }
    float Duration() const { return _duration; }

    void Awake() override;
    void Fields(engine::FieldVisitor& f) { f.Field("duration", _duration); }

private:
    engine::Routine CountDown();

    float _duration = kDefaultDuration;
};

}  // namespace Widget
