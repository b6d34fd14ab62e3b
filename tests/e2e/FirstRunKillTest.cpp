// The first run killed at random points: the install mark is never stored without the install date and
// the install event waiting in the offline log, nor they without it; the store is never left unreadable.
// SNOOPWELL_KILL_RUNS sets how many kills (40 by default; a longer run: SNOOPWELL_KILL_RUNS=200).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "GameRun.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kDefaultKills = 40;
// Runs killed side by side, so that the test stays short.
constexpr int kTogether = 4;
// Around the moment an undisturbed first run stores its install mark.
constexpr std::chrono::microseconds kBeforeMark{300'000};
constexpr std::chrono::microseconds kAfterMark{1'200'000};

// Whether the store at data holds the install mark yet, read beside the running game.
bool HasMark(const fs::path& data) {
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    bool marked = false;
    const std::string path = (data / "prefs.db").string();
    if (fs::exists(path) && sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT 1 FROM prefs WHERE key = '_YK_INSTALL'", -1, &statement, nullptr) ==
            SQLITE_OK)
        marked = sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return marked;
}

int Kills() {
    const char* text = std::getenv("SNOOPWELL_KILL_RUNS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : kDefaultKills;
}

class FirstRunKill : public e2e::GameRun {
protected:
    // Starts a first run in its own data folder, its output thrown away.
    pid_t Start(const fs::path& data) const {
        const pid_t child = fork();
        if (child == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            execl(SNOOPWELL_EXE, SNOOPWELL_EXE, "--headless", "--seconds", "4", "--data-dir", data.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        return child;
    }

    struct Records {
        bool mark = false;
        bool date = false;
        bool event = false;
        bool movedAside = false;
    };
    static Records Read(const fs::path& data) {
        Records r;
        for (const auto& entry : fs::directory_iterator(data))
            r.movedAside |= entry.path().filename().string().find(".broken-") != std::string::npos;
        if (!engine::PlayerPrefs::OpenFile((data / "prefs.db").string())) return r;
        r.mark = engine::PlayerPrefs::GetInt("_YK_INSTALL") == 1;
        r.date = !engine::PlayerPrefs::GetString("InstallDate").empty();
        r.event =
            engine::PlayerPrefs::GetString("YKJsonName").find(R"("action":"install")") != std::string::npos;
        engine::PlayerPrefs::Close();
        return r;
    }
};

TEST_F(FirstRunKill, TheInstallMarkNeverStandsWithoutItsDateAndEvent) {
    // How long undisturbed first runs side by side take here: the kills fall across all of that.
    std::vector<std::pair<fs::path, pid_t>> whole;
    const auto started = Clock::now();
    for (int i = 0; i < kTogether; ++i) {
        const fs::path data = Dir() / ("whole-" + std::to_string(i));
        fs::create_directories(data);
        whole.emplace_back(data, Start(data));
    }
    // Watched closely, to find when the install mark lands: most kills fall around that moment.
    std::vector<std::optional<Clock::duration>> markedAt(whole.size());
    for (size_t left = whole.size(); left > 0;) {
        for (size_t i = 0; i < whole.size(); ++i) {
            if (whole[i].second == 0) continue;
            if (!markedAt[i] && HasMark(whole[i].first)) markedAt[i] = Clock::now() - started;
            int status = 0;
            if (waitpid(whole[i].second, &status, WNOHANG) == whole[i].second) {
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                whole[i].second = 0;
                --left;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
    Clock::duration firstMark = span, lastMark{};
    for (size_t i = 0; i < whole.size(); ++i) {
        const Records undisturbed = Read(whole[i].first);
        ASSERT_TRUE(undisturbed.mark && undisturbed.date && undisturbed.event);
        if (markedAt[i]) {
            firstMark = std::min(firstMark, *markedAt[i]);
            lastMark = std::max(lastMark, *markedAt[i]);
        }
    }
    using std::chrono::microseconds;
    const auto windowFrom =
        std::max(microseconds{0}, std::chrono::duration_cast<microseconds>(firstMark) - kBeforeMark);
    const auto windowTo = std::min(span, std::chrono::duration_cast<microseconds>(lastMark) + kAfterMark);
    int status = 0;

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> within(0.0, 1.0);
    const int kills = Kills();
    bool markedSeen = false;
    bool unmarkedSeen = false;
    // A few runs at a time, each killed at its own random point within its own slice of the time.
    for (int first = 0; first < kills; first += kTogether) {
        struct Victim {
            fs::path data;
            pid_t pid;
            std::chrono::microseconds delay;
        };
        std::vector<Victim> victims;
        const auto begun = Clock::now();
        for (int i = first; i < std::min(kills, first + kTogether); ++i) {
            // Every fourth across the whole run, the others across the moment the records land.
            const bool anywhere = i % 4 == 0;
            const int slices = anywhere ? (kills + 3) / 4 : kills - (kills + 3) / 4;
            const int slice = anywhere ? i / 4 : i - i / 4 - 1;
            const auto from = anywhere ? microseconds{0} : windowFrom;
            const auto to = anywhere ? span : windowTo;
            const auto delay =
                from + microseconds(static_cast<long long>((slice + within(random)) / slices *
                                                           static_cast<double>((to - from).count())));
            const fs::path data = Dir() / ("run-" + std::to_string(i));
            fs::create_directories(data);
            victims.push_back({data, Start(data), delay});
            ASSERT_GT(victims.back().pid, 0);
        }
        std::sort(victims.begin(), victims.end(),
                  [](const Victim& a, const Victim& b) { return a.delay < b.delay; });
        for (const Victim& v : victims) {
            std::this_thread::sleep_until(begun + v.delay);
            kill(v.pid, SIGKILL);
        }
        for (const Victim& v : victims) {
            ASSERT_EQ(waitpid(v.pid, &status, 0), v.pid);
            const Records r = Read(v.data);
            SCOPED_TRACE("killed after " + std::to_string(v.delay.count()) + " us");
            EXPECT_FALSE(r.movedAside) << "the store was left unreadable";
            EXPECT_EQ(r.date, r.mark) << "install date " << r.date << ", install mark " << r.mark;
            EXPECT_EQ(r.event, r.mark) << "install event " << r.event << ", install mark " << r.mark;
            (r.mark ? markedSeen : unmarkedSeen) = true;
            fs::remove_all(v.data);
        }
    }
    // The kills fell on both sides of the first-run records, or they showed nothing.
    EXPECT_TRUE(markedSeen);
    EXPECT_TRUE(unmarkedSeen);
}

}  // namespace
