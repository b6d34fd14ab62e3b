#pragma once
// The device's own network address, as a text, for diagnostics.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ARDEO {

class NetWorkUtils {
public:
    enum class ADDRESSFAM : int32_t { IPv4 = 0, IPv6 = 1 };

    struct UnicastAddress {
        ADDRESSFAM family = ADDRESSFAM::IPv4;
        std::string text;
    };

    // The last unicast address of the family over every interface (loopback, down and virtual ones
    // included), "" when there is none. Nullopt when IPv6 is asked for and the system has none, or when
    // the interfaces cannot be listed (logged).
    static std::optional<std::string> GetIP(ADDRESSFAM addfam);

    // The choice GetIP makes, over addresses in the order the platform lists them.
    static std::string LastAddressOf(const std::vector<UnicastAddress>& addresses, ADDRESSFAM addfam);
};

}  // namespace ARDEO
