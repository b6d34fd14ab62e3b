/*
 * Finds an address of this device by listing its network interfaces. GetIP walks the system's
 * list, turns each IPv4 or IPv6 entry into text through AddressText, and leaves the final choice
 * to LastAddressOf, which works on plain data and needs no system call.
 */
#include "base/NetWorkUtils.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Debug.h"

namespace ARDEO {
namespace {

// Opening a datagram socket sends nothing; it only shows whether the system accepts the IPv6
// family.
bool SystemHasIPv6() {
    int fd = socket(AF_INET6, SOCK_DGRAM, 0);
    if (fd < 0) return false;
    close(fd);
    return true;
}

// Needs a non-null address of family AF_INET or AF_INET6: whatever is not AF_INET is read as IPv6,
// so the caller filters first.
std::optional<std::string> AddressText(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        if (!inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text)) return std::nullopt;
        return std::string(text);
    }
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    if (!inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text)) return std::nullopt;
    std::string result = text;
    // Link-local addresses are only meaningful with their interface: "fe80::1%2".
    if (v6->sin6_scope_id != 0) result += "%" + std::to_string(v6->sin6_scope_id);
    return result;
}

}  // namespace

std::optional<std::string> NetWorkUtils::GetIP(ADDRESSFAM addfam) {
    if (addfam == ADDRESSFAM::IPv6 && !SystemHasIPv6()) return std::nullopt;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        engine::Debug::LogError(std::string("NetWorkUtils.GetIP: cannot list the network interfaces: ") +
                                std::strerror(errno));
        return std::nullopt;
    }
    std::vector<UnicastAddress> addresses;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        const sockaddr* address = entry->ifa_addr;
        // An interface entry can come without an address, and entries of other families have a
        // layout AddressText cannot read.
        if (!address || (address->sa_family != AF_INET && address->sa_family != AF_INET6)) continue;
        if (auto text = AddressText(address))
            addresses.push_back({address->sa_family == AF_INET ? ADDRESSFAM::IPv4 : ADDRESSFAM::IPv6, *text});
    }
    // The entries point into this list, so it is released only after the loop has copied their
    // texts.
    freeifaddrs(list);
    return LastAddressOf(addresses, addfam);
}

std::string NetWorkUtils::LastAddressOf(const std::vector<UnicastAddress>& addresses, ADDRESSFAM addfam) {
    std::string candidate;
    for (const UnicastAddress& address : addresses)
        if (address.family == addfam) candidate = address.text;
    return candidate;
}

}  // namespace ARDEO
