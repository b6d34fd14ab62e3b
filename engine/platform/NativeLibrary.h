#pragma once
// The phone's native library as the game reaches it: an action code and one text per request. Replies
// never come back from inside a call; the library sends them later as the named message
// NativeReplies::kMethod to the object NativeReplies::kReceiver (see NativeReplies.h).
#include <string>

namespace engine {

class NativeLibrary {
public:
    virtual ~NativeLibrary() = default;

    // A one-way request.
    virtual void CallAction(int action, const std::string& param) = 0;
    // A one-way request whose reply carries the caller's tag.
    virtual void CallActionWithTag(int action, int tag, const std::string& param) = 0;
    // A request the native side answers at once.
    virtual std::string CallActionReturnString(int action, const std::string& param) = 0;
};

}  // namespace engine
