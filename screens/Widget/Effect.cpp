#include "screens/Widget/Effect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Widget {

void Effect::Awake() {
    StartCoroutine(CountDown());
}

engine::Routine Effect::CountDown() {
    // Checked before the first wait: a template that gives no lifetime (0) ends the effect at once.
    while (_duration > 0) {
        co_await engine::NextFrame{};
        _duration -= engine::Time::DeltaTime();
    }
    engine::Object::Destroy(gameObject());
}

}  // namespace Widget
