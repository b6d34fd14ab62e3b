/*
 * Keeps two unrelated clocks. Frame time is one struct that BeginFrame advances, so every getter
 * gives the same values until the next frame begins. The wall clock follows the system unless a
 * fixed time or offset is set; a mutex guards those overrides, but not the frame state.
 */
#include "engine/core/Time.h"

#include <ctime>
#include <mutex>
#include <optional>

namespace engine {
namespace {
struct TimeState {
    float deltaTime = 0, unscaledDeltaTime = 0, time = 0, unscaledTime = 0, levelLoadTime = 0;
    double realtime = 0;
    float timeScale = 1;
    int64_t frameCount = 0;
};
TimeState g_time;

std::mutex g_clockMutex;
std::optional<Clock::TimePoint> g_fixedNow;
std::optional<int64_t> g_fixedOffset;
}  // namespace

float Time::DeltaTime() {
    return g_time.deltaTime;
}
float Time::UnscaledDeltaTime() {
    return g_time.unscaledDeltaTime;
}
float Time::GameTime() {
    return g_time.time;
}
float Time::UnscaledTime() {
    return g_time.unscaledTime;
}
double Time::RealtimeSinceStartup() {
    return g_time.realtime;
}
float Time::TimeSinceLevelLoad() {
    return g_time.time - g_time.levelLoadTime;
}
float Time::TimeScale() {
    return g_time.timeScale;
}
void Time::SetTimeScale(float scale) {
    g_time.timeScale = scale < 0 ? 0 : scale;
}
int64_t Time::FrameCount() {
    return g_time.frameCount;
}

// At scale 0.5 a delta of 0.02 adds 0.01 to game time and 0.02 to unscaled and real time. A
// negative delta counts as 0, yet the frame is still counted.
void Time::BeginFrame(float unscaledDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    g_time.unscaledDeltaTime = unscaledDelta;
    g_time.deltaTime = unscaledDelta * g_time.timeScale;
    g_time.unscaledTime += unscaledDelta;
    g_time.time += g_time.deltaTime;
    g_time.realtime += unscaledDelta;
    ++g_time.frameCount;
}

void Time::MarkLevelLoad() {
    g_time.levelLoadTime = g_time.time;
}
void Time::Reset() {
    g_time = TimeState{};
}

Clock::TimePoint Clock::Now() {
    std::lock_guard lock(g_clockMutex);
    return g_fixedNow ? *g_fixedNow : std::chrono::system_clock::now();
}

int64_t Clock::UnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
}

int64_t Clock::LocalOffsetSeconds() {
    {
        // The lock ends with this block because UnixSeconds takes the same non-recursive mutex
        // through Now.
        std::lock_guard lock(g_clockMutex);
        if (g_fixedOffset) return *g_fixedOffset;
    }
    std::time_t t = static_cast<std::time_t>(UnixSeconds());
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

int64_t Clock::LocalUnixSeconds() {
    return UnixSeconds() + LocalOffsetSeconds();
}

void Clock::SetFixed(TimePoint t) {
    std::lock_guard lock(g_clockMutex);
    g_fixedNow = t;
}

void Clock::SetFixedUnixSeconds(int64_t seconds) {
    SetFixed(TimePoint(std::chrono::seconds(seconds)));
}

// Also freezes a running clock: it stays at the advanced moment until UseSystem. It reads the
// system clock directly because Now would lock the mutex again.
void Clock::Advance(std::chrono::system_clock::duration d) {
    std::lock_guard lock(g_clockMutex);
    g_fixedNow = (g_fixedNow ? *g_fixedNow : std::chrono::system_clock::now()) + d;
}

void Clock::SetLocalOffsetSeconds(int64_t offset) {
    std::lock_guard lock(g_clockMutex);
    g_fixedOffset = offset;
}

void Clock::UseSystem() {
    std::lock_guard lock(g_clockMutex);
    g_fixedNow.reset();
    g_fixedOffset.reset();
}

}  // namespace engine
