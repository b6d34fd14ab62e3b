#pragma once
// Runs the `snoopwell` executable as a player or a script would, on a data folder of the test's own.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"

namespace e2e {

namespace fs = std::filesystem;

class GameRun : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("snoopwell-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path Dir() const { return dir_; }
    fs::path DataDir() const { return dir_ / "data"; }

    // A file in the test's folder (a script, for example); answers its path.
    fs::path Write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / name) << text;
        return dir_ / name;
    }

    // `snoopwell ARGS --data-dir DATA`; the exit status (-1 when it did not exit), and what it wrote to
    // standard error (the log) in `errors`. Without the data folder the game chooses its own.
    int Run(const std::string& args, std::string& errors, const std::string& environment = "",
            bool withDataDir = true) const {
        const fs::path err = dir_ / "stderr.txt";
        std::string cmd = environment + (environment.empty() ? "" : " ") + SNOOPWELL_EXE + " " + args +
                          (withDataDir ? " --data-dir " + DataDir().string() : std::string()) +
                          " > /dev/null 2> " + err.string();
        const int status = std::system(cmd.c_str());
        std::ifstream in(err);
        std::ostringstream text;
        text << in.rdbuf();
        errors = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // A number in the game's store file after a run (in the data folder given, or the test's), and one
    // written there between two runs.
    int Stored(const std::string& key, const fs::path& dataDir = {}) const {
        EXPECT_TRUE(
            engine::PlayerPrefs::OpenFile(((dataDir.empty() ? DataDir() : dataDir) / "prefs.db").string()));
        const int value = engine::PlayerPrefs::GetInt(key);
        engine::PlayerPrefs::Close();
        return value;
    }
    void Store(const std::string& key, int value) const {
        ASSERT_TRUE(engine::PlayerPrefs::OpenFile((DataDir() / "prefs.db").string()));
        engine::PlayerPrefs::SetInt(key, value);
        engine::PlayerPrefs::Close();
    }
    // A player who has reached the level before, as the game stores it (a stored player, at that level).
    void StoreReachedLevel(int level) const {
        ASSERT_TRUE(engine::PlayerPrefs::OpenFile((DataDir() / "prefs.db").string()));
        engine::PlayerPrefs::SetString("IsFirst", "1");
        engine::PlayerPrefs::SetInt("IS_SHAKE", 1);  // haptics on, as a first run leaves them
        engine::PlayerPrefs::SetInt("MAX_UNLOCK_LEVEL", level);
        engine::PlayerPrefs::SetInt("currlevelId", level);
        engine::PlayerPrefs::Close();
    }

    // Script lines that answer each choice of a level once it is offered and its advert, if any, is gone.
    static std::string Answers(const std::vector<int>& answers) {
        const std::string cells = "UiRoot/MainView(Clone)/Actions";
        std::string lines;
        for (int answer : answers)
            lines += "wait-active 90 " + cells + "/0\n" + "run 1\n" + "wait-inactive 15 DesktopAdvert\n" +
                     "tap " + cells + "/" + std::to_string(answer) + "\n" + "wait-inactive 10 " + cells +
                     "\n";
        return lines;
    }

    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
            ++n;
        return n;
    }

private:
    fs::path dir_;
};

}  // namespace e2e
