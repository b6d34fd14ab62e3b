#include "engine/platform/NativeReplies.h"

#include "engine/core/MainThread.h"

namespace engine {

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

}  // namespace engine
