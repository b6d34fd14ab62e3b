#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {
namespace fs = std::filesystem;

// Runs the game with a script; answers its exit status and what it wrote to standard error.
class HeadlessScript : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("snoopwell-script-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    int Run(const std::string& script, std::string& errors) {
        std::ofstream(dir_ / "play.txt") << script;
        std::string cmd = std::string(SNOOPWELL_EXE) + " --headless --data-dir " + (dir_ / "data").string() +
                          " --script " + (dir_ / "play.txt").string() + " > /dev/null 2> " +
                          (dir_ / "stderr.txt").string();
        int status = std::system(cmd.c_str());
        std::ifstream in(dir_ / "stderr.txt");
        std::ostringstream text;
        text << in.rdbuf();
        errors = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path dir_;
};

TEST_F(HeadlessScript, PassingScriptExitsCleanly) {
    std::string errors;
    EXPECT_EQ(
        Run("# a short session\nscreen 720x1280\nrun 0.5\npress 100 100\ndrag 200 300\nrelease 200 300\n"
            "key space\nrun 0.2\n",
            errors),
        0)
        << errors;
}

TEST_F(HeadlessScript, FailedExpectationExitsNonZeroNamingTheLine) {
    std::string errors;
    EXPECT_EQ(Run("run 0.2\n\nexpect-log a line nobody writes\nrun 5\n", errors), 1);
    EXPECT_NE(errors.find("line 3"), std::string::npos) << errors;
    EXPECT_NE(errors.find("a line nobody writes"), std::string::npos) << errors;
}

TEST_F(HeadlessScript, UnknownLineExitsBeforeTheGameRuns) {
    std::string errors;
    EXPECT_EQ(Run("run 0.2\nfly 3\n", errors), 1);
    EXPECT_NE(errors.find("line 2: unknown command 'fly'"), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(dir_ / "data" / "prefs.db")) << "the game never started";
}

}  // namespace
