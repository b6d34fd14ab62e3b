#pragma once
// The A/B-test switch; off in this build, and nothing calls it.
#include <string>

class AbTest {
public:
    AbTest() = delete;

    static constexpr const char* ABTESTSIGN = "A_BTEST1.1.1";
    static inline bool IsOpenABTest = false;
    static inline std::string confVersion;

    static void InstallInit();
    static void LoginInit() {}
    static void ResetSourceTeamData() {}
};
