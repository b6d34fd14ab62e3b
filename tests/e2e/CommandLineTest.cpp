#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>

#include "GameRun.h"

namespace {

using CommandLine = e2e::GameRun;
namespace fs = std::filesystem;

// Every number of the command line is read whole and within range; a bad one stops the game before it
// starts, with the usage line.
TEST_F(CommandLine, ANumberThatIsNotWholeOrInRangeGetsTheUsageLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"--seconds inf", "--seconds needs a number from 0 to 86400"},
        {"--seconds nan", "--seconds needs a number"},
        {"--seconds 1e38", "--seconds needs a number"},
        {"--seconds 86401", "--seconds needs a number"},
        {"--seconds -1", "--seconds needs a number"},
        {"--seconds 5x", "--seconds needs a number"},
        {"--screen 2147483647x2147483647", "--screen needs WxH, each from 1 to 16384"},
        {"--screen 99999999999x720", "--screen needs WxH"},
        {"--screen 720x1280junk", "--screen needs WxH"},
        {"--screen 0x1280", "--screen needs WxH"},
        {"--screen 720", "--screen needs WxH"},
    };
    for (const auto& [args, says] : cases) {
        SCOPED_TRACE(args);
        std::string errors;
        EXPECT_EQ(Run(std::string("--headless ") + args, errors), 2) << errors;
        EXPECT_NE(errors.find(says), std::string::npos) << errors;
        EXPECT_NE(errors.find("usage: snoopwell"), std::string::npos) << errors;
    }
}

// A script path that is no file fails at once, naming it, instead of running an empty script or waiting.
TEST_F(CommandLine, AScriptThatIsNotARegularFileFailsAtOnce) {
    const fs::path folder = Dir() / "scripts";
    fs::create_directories(folder);
    ASSERT_EQ(::mkfifo((Dir() / "fifo").c_str(), 0600), 0);
    for (const fs::path& path : {folder, Dir() / "fifo", fs::path("/dev/zero")}) {
        SCOPED_TRACE(path.string());
        std::string errors;
        EXPECT_EQ(Run("--headless --script " + path.string(), errors), 1) << errors;
        EXPECT_NE(errors.find(path.string() + ": cannot read the script"), std::string::npos) << errors;
    }
}

}  // namespace
