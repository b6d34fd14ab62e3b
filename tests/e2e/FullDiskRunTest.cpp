// A winning session on a disk that fills up, run as the executable with its log off: the loss is told on
// the standard error and in the exit status, and what earlier runs stored is still there afterwards.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "GameRun.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;

class FullDiskRun : public e2e::GameRun {
protected:
    // `snoopwell ARGS --data-dir DATA` whose files may not grow past limit bytes; the exit status (-1 when
    // it did not exit) and its standard error.
    int RunCapped(const std::string& script, rlim_t limit, std::string& errors) const {
        const fs::path err = Dir() / "capped-stderr.txt";
        const fs::path play = Write("capped.txt", script);
        const pid_t child = fork();
        if (child == 0) {
            // A write past the limit fails with an error instead of ending the game.
            signal(SIGXFSZ, SIG_IGN);
            const int out = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, STDERR_FILENO);
            const int null = ::open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            rlimit capped{limit, limit};
            setrlimit(RLIMIT_FSIZE, &capped);
            execl(SNOOPWELL_EXE, SNOOPWELL_EXE, "--headless", "--scene", "GameScene", "--script",
                  play.c_str(), "--data-dir", DataDir().c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        std::ifstream in(err);
        std::ostringstream text;
        text << in.rdbuf();
        errors = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string StoredText(const std::string& key) const {
        EXPECT_TRUE(engine::PlayerPrefs::OpenFile((DataDir() / "prefs.db").string()));
        std::string value = engine::PlayerPrefs::GetString(key);
        engine::PlayerPrefs::Close();
        return value;
    }
    long long LargestFile() const {
        long long largest = 0;
        for (const auto& entry : fs::directory_iterator(DataDir()))
            if (entry.is_regular_file())
                largest = std::max(largest, static_cast<long long>(entry.file_size()));
        return largest;
    }
};

TEST_F(FullDiskRun, AWinOnAFullDiskIsToldAndLeavesTheStoredPlayerWhole) {
    std::string log;
    ASSERT_EQ(Run("--headless --seconds 6", log), 0) << log;
    const std::string installDate = StoredText("InstallDate");
    ASSERT_FALSE(installDate.empty());
    ASSERT_EQ(Stored("_YK_INSTALL"), 1);

    // Room for the file as it is and the store's shared index, little more.
    const rlim_t limit = static_cast<rlim_t>(std::max(LargestFile(), 32768LL) + 8192);
    const std::string script = Answers({0, 0}) + "wait-active 90 UiRoot/ResultBView(Clone)/btns/Double\n" +
                               "wait-inactive 15 DesktopAdvert\n" +
                               "wait-active 10 UiRoot/ResultBView(Clone)/btns/Continue\n" + "run 1\n";
    std::string errors;
    EXPECT_NE(RunCapped(script, limit, errors), 0) << "progress was lost\n" << errors;
    EXPECT_NE(errors.find("PlayerPrefs: could not store"), std::string::npos) << errors;
    EXPECT_NE(errors.find("lost when the game ends"), std::string::npos) << errors;

    for (const auto& entry : fs::directory_iterator(DataDir()))
        EXPECT_EQ(entry.path().filename().string().find(".broken-"), std::string::npos) << entry.path();
    EXPECT_EQ(StoredText("InstallDate"), installDate) << "the stored player is still there";
    EXPECT_EQ(Stored("_YK_INSTALL"), 1);
    const int gold = Stored("Gold");

    // With room again the next session is the same player's, and its win is stored.
    ASSERT_EQ(Run("--headless --scene GameScene --script " + Write("play.txt", script).string(), log), 0)
        << log;
    EXPECT_EQ(StoredText("InstallDate"), installDate);
    EXPECT_EQ(Stored("Gold"), gold + 50);
}

}  // namespace
