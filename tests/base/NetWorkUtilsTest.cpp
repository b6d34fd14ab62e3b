/*
 * Checks how one address is picked by family from a list of interface addresses, first on fixed
 * lists, then on the machine running the test.
 */
#include "base/NetWorkUtils.h"

#include <gtest/gtest.h>

using ARDEO::NetWorkUtils;
using Fam = NetWorkUtils::ADDRESSFAM;

namespace {

TEST(NetWorkUtils, TheLastAddressOfTheFamilyWins) {
    const NetWorkUtils::UnicastAddress lo4{Fam::IPv4, "127.0.0.1"}, lo6{Fam::IPv6, "::1"},
        wlan4{Fam::IPv4, "192.168.1.20"}, wlan6{Fam::IPv6, "fe80::1%3"};
    struct Case {
        std::vector<NetWorkUtils::UnicastAddress> listed;
        Fam family;
        std::string expected;
    };
    for (const Case& c :
         {Case{{lo4, lo6, wlan4, wlan6}, Fam::IPv4, "192.168.1.20"},
          Case{{lo4, lo6, wlan4, wlan6}, Fam::IPv6, "fe80::1%3"}, Case{{lo4}, Fam::IPv4, "127.0.0.1"},
          Case{{lo6, wlan6}, Fam::IPv4, ""}, Case{{}, Fam::IPv6, ""}}) {
        EXPECT_EQ(NetWorkUtils::LastAddressOf(c.listed, c.family), c.expected);
    }
}

TEST(NetWorkUtils, GetIPReadsThisMachinesInterfaces) {
    // Every machine has at least the loopback interface.
    std::optional<std::string> ip = NetWorkUtils::GetIP(Fam::IPv4);
    ASSERT_TRUE(ip.has_value());
    EXPECT_FALSE(ip->empty());
}

}  // namespace
