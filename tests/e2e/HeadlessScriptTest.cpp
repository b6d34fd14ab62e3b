/*
 * Feeds short text scripts to the headless game and checks how each ends: 0 when all its lines
 * pass, 1 when a line fails or can't be read, with the error text naming that line by number.
 */
#include <filesystem>
#include <string>

#include "GameRun.h"

namespace {

// Runs the game with a script; answers its exit status and what it wrote to standard error.
class HeadlessScript : public e2e::GameRun {
protected:
    // Hides the base Run, so the call inside must be qualified or it would call itself without
    // end.
    int Run(const std::string& script, std::string& errors) {
        return GameRun::Run("--headless --script " + Write("play.txt", script).string(), errors);
    }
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
    // The valid first line would have run by now if lines were read one at a time; no store file
    // means the whole script is read before the game starts.
    EXPECT_FALSE(std::filesystem::exists(DataDir() / "prefs.db")) << "the game never started";
}

}  // namespace
