/*
 * Runs callbacks later as coroutines on a component the caller supplies. DelayToDo and RepeatToDo
 * check that component, then move the callback into a routine that waits before calling it, so
 * whatever the callback captures must stay valid until then.
 */
#include "MiniFramework/StaticUtils.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace {
bool CanStart(engine::MonoBehaviour* component, const char* what) {
    if (component) return true;
    // With a null component the caller gets an empty handle and the action never runs.
    engine::Debug::LogError(std::string("StaticUtils.") + what + " needs a component to run on");
    return false;
}
}  // namespace

engine::RoutineHandle StaticUtils::DelayToDo(engine::MonoBehaviour* component, float delayTime,
                                             std::function<void()> action, bool ignoreTimeScale) {
    if (!CanStart(component, "DelayToDo")) return {};
    if (ignoreTimeScale) return component->StartCoroutine(DelayIgnoreTimeToDo(delayTime, std::move(action)));
    return component->StartCoroutine(DelayToInvokeDo(delayTime, std::move(action)));
}

engine::Routine StaticUtils::DelayToInvokeDo(float delaySeconds, std::function<void()> action) {
    co_await engine::WaitForSeconds{delaySeconds};
    if (action) action();
}

engine::Routine StaticUtils::DelayIgnoreTimeToDo(float delaySeconds, std::function<void()> action) {
    // The deadline is polled once per frame: from a start of 10.0 with a delay of 1.5, the action
    // runs on the first frame at or past 11.5.
    double start = engine::Time::RealtimeSinceStartup();
    while (engine::Time::RealtimeSinceStartup() < start + delaySeconds) co_await engine::NextFrame{};
    if (action) action();
}

engine::RoutineHandle StaticUtils::RepeatToDo(engine::MonoBehaviour* component, float delay, float duration,
                                              int repeatCnt, std::function<void(int)> action) {
    if (!CanStart(component, "RepeatToDo")) return {};
    return component->StartCoroutine(RepeatToInvokeDo(delay, duration, repeatCnt, std::move(action)));
}

engine::Routine StaticUtils::RepeatToInvokeDo(float delay, float duration, int repeatCnt,
                                              std::function<void(int)> action) {
    co_await engine::WaitForSeconds{delay};
    int index = 0;
    // The test reads the count before lowering it, so 3 gives three passes and zero or a negative
    // count gives none, though the first delay is still waited out.
    for (int remaining = repeatCnt; remaining-- > 0;) {
        if (action) action(++index);
        co_await engine::WaitForSeconds{duration};
    }
}
