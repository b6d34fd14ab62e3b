#pragma once
#include <chrono>
#include <cstdint>

namespace engine {

// Frame time as the runtime gives it. Real time advances with each frame's unscaled delta, so stepped
// runs are deterministic.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float GameTime();  // scaled seconds since start-up
    static float UnscaledTime();
    static double RealtimeSinceStartup();
    static float TimeSinceLevelLoad();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static int64_t FrameCount();

    // Engine internals.
    static void BeginFrame(float unscaledDelta);
    static void MarkLevelLoad();
    static void Reset();
};

// The local wall clock, separate from frame time; tests set it.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    static TimePoint Now();  // UTC
    static int64_t UnixSeconds();
    // The device's offset from UTC in seconds (time zone), and local time as seconds since 1970.
    static int64_t LocalOffsetSeconds();
    static int64_t LocalUnixSeconds();

    static void SetFixed(TimePoint t);
    static void SetFixedUnixSeconds(int64_t seconds);
    static void Advance(std::chrono::system_clock::duration d);
    static void SetLocalOffsetSeconds(int64_t offset);
    // Back to the system clock and time zone.
    static void UseSystem();
};

}  // namespace engine
