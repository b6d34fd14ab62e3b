#pragma once
// The network module's part in engine start-up and shutdown.
#include <cstddef>

namespace engine {

class Net {
public:
    // Aborts every request still in flight (their completed events do not fire), stops the network
    // thread and restores the reachability setting. The next request starts the thread again.
    static void Shutdown();
    // Requests sent whose completion has not yet reached the main thread.
    static size_t PendingRequestCount();
};

}  // namespace engine
