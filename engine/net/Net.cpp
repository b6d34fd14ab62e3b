/*
 * Stops the worker before it resets reachability, and passes the pending count straight through.
 */
#include "engine/net/Net.h"

#include "engine/net/Network.h"
#include "engine/net/WebRequestWorker.h"

namespace engine {

void Net::Shutdown() {
    WebRequestWorker::Shutdown();
    Network::Reset();
}

size_t Net::PendingRequestCount() {
    return WebRequestWorker::PendingCount();
}

}  // namespace engine
