/*
 * Holds one process-wide reachability value in an atomic integer, which readers load without a
 * lock and SetReachability replaces after a range check.
 */
#include "engine/net/Network.h"

#include <atomic>
#include <string>

#include "engine/core/Debug.h"

namespace engine {
namespace {
constexpr auto kDefault = NetworkReachability::ReachableViaLocalAreaNetwork;
std::atomic<int> g_reachability{static_cast<int>(kDefault)};
}  // namespace

NetworkReachability Network::InternetReachability() {
    return static_cast<NetworkReachability>(g_reachability.load());
}

bool Network::SetReachability(NetworkReachability reachability) {
    int value = static_cast<int>(reachability);
    // The bounds follow the enumerators 0 to 2; a cast from 3 is logged and leaves the stored
    // value as it was.
    if (value < 0 || value > 2) {
        Debug::LogError("Network reachability " + std::to_string(value) + " is not a known value");
        return false;
    }
    g_reachability.store(value);
    return true;
}

void Network::Reset() {
    g_reachability.store(static_cast<int>(kDefault));
}

}  // namespace engine
