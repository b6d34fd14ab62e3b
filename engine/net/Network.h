#pragma once
// What the phone reports about its connection. Only a reported setting: requests do not consult it, so a
// test can say "offline" and still talk to its loopback server.

namespace engine {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

class Network {
public:
    // Safe from any thread. Starts as ReachableViaLocalAreaNetwork.
    static NetworkReachability InternetReachability();
    // Tests and the platform stand-ins change it; a value outside the enumeration is refused.
    static bool SetReachability(NetworkReachability reachability);
    static void Reset();
};

}  // namespace engine
