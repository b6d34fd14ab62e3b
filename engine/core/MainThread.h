#pragma once
// Work handed to the main thread: from other threads, and replies that must not arrive inside the call
// that caused them. Everything posted is run at the start of a later frame, in order.
#include <functional>
#include <string>

namespace engine {

class MainThread {
public:
    // Safe from any thread.
    static void Post(std::function<void()> fn);
    // A named message to the active object of that name, delivered on a later frame. A missing object
    // is logged.
    static void PostMessage(const std::string& objectName, const std::string& method, const std::string& arg);
    static bool IsMainThread();

    // Engine internals: runs what was posted before this call (not what it posts itself).
    static void Drain();
    static void Reset();
    static void MarkMainThread();
};

}  // namespace engine
