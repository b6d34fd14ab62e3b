#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(Headless, TheGameBootsRunsAndExits) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("snoopwell-headless-" + std::to_string(::getpid()));
    std::string cmd = std::string(SNOOPWELL_EXE) + " --headless --seconds 1 --screen 720x1280 --data-dir " +
                      dir.string() + " > /dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(fs::exists(dir / "prefs.db")) << "the preference store lives in the data folder";
    std::string bad = std::string(SNOOPWELL_EXE) + " --screen nonsense > /dev/null 2>&1";
    EXPECT_NE(std::system(bad.c_str()), 0);
    fs::remove_all(dir);
}

}  // namespace
