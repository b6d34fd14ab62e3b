#pragma once
// How the native side talks back: a reply is one text "tag#$#payload#$#action" sent as a named message
// to the application root object, always on a later frame than the call that caused it.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class NativeReplies {
public:
    static constexpr const char* kReceiver = "_ZRLibraryEngine_";
    static constexpr const char* kMethod = "Native_Callback";
    static constexpr const char* kSeparator = "#$#";

    static std::string Join(int tag, std::string_view payload, int action);

    // Delivers the reply text at the start of the frame `delayFrames` frames from now (at least 1).
    static void Send(const std::string& reply, int delayFrames = 1);
    // Runs fn at the start of the frame `frames` frames from now (at least 1).
    static void AfterFrames(int frames, std::function<void()> fn);
};

}  // namespace engine
