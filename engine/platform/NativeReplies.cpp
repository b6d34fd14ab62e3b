#include "engine/platform/NativeReplies.h"

#include <memory>

#include "engine/core/MainThread.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
void AfterRealSecondsStep(std::shared_ptr<std::function<void()>> fn, float left) {
    MainThread::Post([fn, left] {
        float remaining = left - Time::UnscaledDeltaTime();
        if (remaining <= 1e-4f)
            (*fn)();
        else
            AfterRealSecondsStep(fn, remaining);
    });
}
}  // namespace

std::string NativeReplies::Join(int tag, std::string_view payload, int action) {
    std::string out = std::to_string(tag);
    out += kSeparator;
    out += payload;
    out += kSeparator;
    out += std::to_string(action);
    return out;
}

void NativeReplies::Send(const std::string& reply, int delayFrames) {
    // The message itself takes one frame; the root object is looked up when it is delivered.
    if (delayFrames <= 1) {
        MainThread::PostMessage(kReceiver, kMethod, reply);
        return;
    }
    AfterFrames(delayFrames - 1, [reply] { MainThread::PostMessage(kReceiver, kMethod, reply); });
}

void NativeReplies::AfterFrames(int frames, std::function<void()> fn) {
    if (!fn) return;
    // MainThread::Post runs at the next frame's drain; what is posted while draining waits a frame more.
    if (frames <= 1) {
        MainThread::Post(std::move(fn));
        return;
    }
    MainThread::Post([frames, fn = std::move(fn)]() mutable { AfterFrames(frames - 1, std::move(fn)); });
}

void NativeReplies::AfterRealSeconds(float seconds, std::function<void()> fn) {
    if (!fn) return;
    AfterRealSecondsStep(std::make_shared<std::function<void()>>(std::move(fn)), seconds);
}

}  // namespace engine
