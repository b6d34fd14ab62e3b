#pragma once
// Actions run later as routines of a scene component: they end early when that component is destroyed
// or its object deactivated, and the returned handle stops them.
#include <functional>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/routine/Routine.h"

class StaticUtils {
public:
    StaticUtils() = delete;

    // Runs action once after delayTime seconds, of real time when ignoreTimeScale is set (then a delay of
    // 0 runs it within this call), else of scaled game time (then never within this call).
    static engine::RoutineHandle DelayToDo(engine::MonoBehaviour* component, float delayTime,
                                           std::function<void()> action, bool ignoreTimeScale = false);
    static engine::Routine DelayToInvokeDo(float delaySeconds, std::function<void()> action);
    static engine::Routine DelayIgnoreTimeToDo(float delaySeconds, std::function<void()> action);

    // After delay seconds, calls action(1) .. action(repeatCnt), duration seconds apart (scaled time);
    // the routine ends one duration after the last call.
    static engine::RoutineHandle RepeatToDo(engine::MonoBehaviour* component, float delay, float duration,
                                            int repeatCnt, std::function<void(int)> action);
    static engine::Routine RepeatToInvokeDo(float delay, float duration, int repeatCnt,
                                            std::function<void(int)> action);

    static bool IsNullOrEntry(const std::string& text) { return text.empty(); }
    static bool IsNullOrEntry(const char* text) { return !text || !*text; }
};
