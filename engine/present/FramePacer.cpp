#include "engine/present/FramePacer.h"

#include <algorithm>

namespace engine {

float FramePacer::BeginFrame(double now) {
    double dt = std::clamp(now - lastStart_, 0.0, static_cast<double>(MaxDelta));
    lastStart_ = now;
    return static_cast<float>(dt);
}

double FramePacer::WaitAfter(double now, int targetFrameRate) {
    double period = 1.0 / (targetFrameRate > 0 ? targetFrameRate : DefaultFrameRate);
    due_ += period;
    if (now - due_ > period) due_ = now;  // more than a frame behind: start again from here
    return std::max(0.0, due_ - now);
}

}  // namespace engine
