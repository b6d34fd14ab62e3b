// A store that runs out of room: what was set stays readable and pending, goes to the store together once
// there is room again, and a refused set of changes never lands in part over what was stored before.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/EngineFixture.h"
#include "support/StoredPrefs.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// A disk with room for a number of changes: a set of changes that does not fit is refused whole, as a
// transaction on a full disk is.
struct Disk {
    PrefValues stored;
    int room = 1000;
    int applies = 0;  // sets of changes taken
};

class FullingBackend final : public PrefsBackend {
public:
    explicit FullingBackend(std::shared_ptr<Disk> disk) : disk_(std::move(disk)) {}
    bool Apply(const std::vector<PrefChange>& changes) override {
        if (static_cast<int>(changes.size()) > disk_->room) {
            error_ = "disk full";
            return false;
        }
        disk_->room -= static_cast<int>(changes.size());
        ++disk_->applies;
        for (const PrefChange& c : changes) {
            if (c.kind == PrefChange::Kind::Write)
                disk_->stored.insert_or_assign(c.key, c.value);
            else if (c.kind == PrefChange::Kind::Erase)
                disk_->stored.erase(c.key);
            else
                disk_->stored.clear();
        }
        return true;
    }
    bool Flush() override { return true; }
    std::string LastError() const override { return error_; }
    void SetPatient(bool) override {}

private:
    std::shared_ptr<Disk> disk_;
    std::string error_;
};

std::optional<int> StoredInt(const Disk& disk, const std::string& key) {
    auto found = disk.stored.find(key);
    if (found == disk.stored.end() || !std::holds_alternative<int>(found->second)) return std::nullopt;
    return std::get<int>(found->second);
}

class PrefsFullDiskTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        disk_->stored = {{"coins", 10}, {"outfit", 1}};
        PlayerPrefs::UseBackend(std::make_unique<FullingBackend>(disk_), disk_->stored, "test disk");
    }
    void TearDown() override {
        EngineTest::TearDown();
        PlayerPrefs::UseMemory();
        Debug::SetLogEnabled(true);
    }
    std::shared_ptr<Disk> disk_ = std::make_shared<Disk>();
};

// What gives the store room again, and what tries the pending changes then.
enum class Retry { NextChange, Save, Frames, Pause, Quit, Close };
struct RetryCase {
    const char* name;
    Retry retry;
};
void PrintTo(const RetryCase& c, std::ostream* os) {
    *os << c.name;
}

class PrefsFullDiskRetryTest : public PrefsFullDiskTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(PrefsFullDiskRetryTest, ASessionOnAFullDiskIsStoredWholeOnceThereIsRoom) {
    disk_->room = 1;
    LogCapture log;
    PlayerPrefs::SetInt("coins", 60);  // takes the last room
    PlayerPrefs::SetInt("outfit", 2);
    PlayerPrefs::SetString("InstallDate", "2026-12-28");
    PlayerPrefs::DeleteKey("coins");
    PlayerPrefs::SetInt("coins", 110);
    EXPECT_TRUE(log.Contains(LogType::Error, "could not store 'outfit' in 'test disk': disk full"));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 110) << "reads back as set";
    EXPECT_EQ(PlayerPrefs::GetInt("outfit"), 2);

    // Room for one change, not for the three pending: none of them may land alone.
    disk_->room = 1;
    PlayerPrefs::SetInt("gems", 3);
    EXPECT_FALSE(PlayerPrefs::Save());
    Frames(45);
    EXPECT_EQ(StoredInt(*disk_, "coins"), 60);
    EXPECT_EQ(StoredInt(*disk_, "outfit"), 1) << "the older value stays until the whole set fits";
    EXPECT_FALSE(disk_->stored.contains("InstallDate"));
    EXPECT_FALSE(disk_->stored.contains("gems"));

    disk_->room = 100;
    switch (GetParam().retry) {
        case Retry::NextChange:
            PlayerPrefs::SetInt("later", 1);
            break;
        case Retry::Save:
            EXPECT_TRUE(PlayerPrefs::Save());
            break;
        case Retry::Frames:
            Frames(45);
            break;
        case Retry::Pause:
            Application::SetPause(true);
            break;
        case Retry::Quit:
            Application::Quit();
            break;
        case Retry::Close:
            Engine::Shutdown();
            break;
    }
    EXPECT_EQ(StoredInt(*disk_, "coins"), 110);
    EXPECT_EQ(StoredInt(*disk_, "outfit"), 2);
    EXPECT_EQ(StoredInt(*disk_, "gems"), 3);
    EXPECT_TRUE(disk_->stored.contains("InstallDate"));
    EXPECT_FALSE(PlayerPrefs::LostChanges());
    EXPECT_TRUE(log.Contains(LogType::Log, "takes changes again"));
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefsFullDiskRetryTest,
                         ::testing::Values(RetryCase{"NextChange", Retry::NextChange},
                                           RetryCase{"Save", Retry::Save}, RetryCase{"Frames", Retry::Frames},
                                           RetryCase{"Pause", Retry::Pause}, RetryCase{"Quit", Retry::Quit},
                                           RetryCase{"Close", Retry::Close}),
                         [](const auto& info) { return std::string(info.param.name); });

// A batch's changes go out in one set at its end, all or none, and an inner batch waits for the outer.
TEST_F(PrefsFullDiskTest, ABatchIsWrittenWholeAtItsEndOrNotAtAll) {
    {
        PlayerPrefs::Batch outer;
        PlayerPrefs::SetString("InstallDate", "today");
        {
            PlayerPrefs::Batch inner;
            PlayerPrefs::SetString("events", "install");
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_FALSE(PlayerPrefs::Save()) << "not safe before the batch ends";
        PlayerPrefs::SetInt("installed", 1);
        EXPECT_EQ(disk_->applies, 0) << "nothing written inside the batch";
        EXPECT_EQ(PlayerPrefs::GetInt("installed"), 1) << "but readable";
        EXPECT_TRUE(outer.Commit());
    }
    EXPECT_EQ(disk_->applies, 1);
    EXPECT_EQ(StoredInt(*disk_, "installed"), 1);
    EXPECT_TRUE(disk_->stored.contains("InstallDate"));
    EXPECT_TRUE(disk_->stored.contains("events"));

    // Two changes, room for one: neither lands; the rest of the store is untouched.
    disk_->room = 1;
    LogCapture log;
    bool written = true;
    {
        PlayerPrefs::Batch batch;
        PlayerPrefs::SetInt("installed", 2);
        PlayerPrefs::SetInt("coins", 99);
        written = batch.Commit();
    }
    EXPECT_FALSE(written);
    EXPECT_TRUE(log.Contains(LogType::Error, "could not store 2 changes made together"));
    EXPECT_EQ(StoredInt(*disk_, "installed"), 1);
    EXPECT_EQ(StoredInt(*disk_, "coins"), 10);
    disk_->room = 10;
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(StoredInt(*disk_, "installed"), 2);
    EXPECT_EQ(StoredInt(*disk_, "coins"), 99);
}

// With the game's log off (as the boot leaves it), a full disk still shows on the standard error, and so
// do changes still refused when the game ends.
TEST_F(PrefsFullDiskTest, WithTheLogOffTheFullDiskIsToldOnStandardError) {
    Debug::SetLogEnabled(false);
    disk_->room = 0;
    ::testing::internal::CaptureStderr();
    PlayerPrefs::SetInt("coins", 20);
    PlayerPrefs::SetInt("outfit", 3);
    Engine::Shutdown();
    std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("could not store 'coins' in 'test disk': disk full"), std::string::npos) << out;
    EXPECT_NE(out.find("the last 2 changes could not be stored"), std::string::npos) << out;
    EXPECT_EQ(StoredInt(*disk_, "coins"), 10);
    EXPECT_TRUE(PlayerPrefs::LostChanges()) << "what the game tells in its exit status";
}

// The real file on a disk that fills up: a child process whose files may not grow past a size.
std::string FileCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "unopened";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

class PrefsFileLimitTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "prefs-full-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = (dir_ / "prefs.db").string();
    }
    void TearDown() override {
        std::error_code error;
        fs::remove_all(dir_, error);
    }
    fs::path dir_;
    std::string path_;
};

TEST_F(PrefsFileLimitTest, AFullDiskKeepsTheOlderFileAndStoresEverythingOnceThereIsRoom) {
    const fs::path errors = dir_ / "stderr.txt";
    const std::string big(256 * 1024, 'x');
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A write past the limit then fails with an error instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        if (!freopen(errors.c_str(), "w", stderr)) _exit(10);
        setvbuf(stderr, nullptr, _IONBF, 0);
        if (!PlayerPrefs::OpenFile(path_)) _exit(11);
        PlayerPrefs::SetInt("coins", 10);
        PlayerPrefs::SetInt("outfit", 1);
        Debug::SetLogEnabled(false);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // The store's log of changes may not grow at all, and then a little: room for a small change,
        // none for the large one queued with it.
        const auto cap = [&](std::uintmax_t extra) {
            rlimit capped = limit;
            capped.rlim_cur = static_cast<rlim_t>(fs::file_size(path_ + "-wal") + extra);
            setrlimit(RLIMIT_FSIZE, &capped);
        };
        cap(0);
        PlayerPrefs::SetInt("coins", 60);
        PlayerPrefs::SetString("outfits", big);
        cap(16 * 1024);
        PlayerPrefs::SetInt("outfit", 2);
        if (PlayerPrefs::GetInt("coins") != 60 || PlayerPrefs::GetString("outfits") != big) _exit(12);
        if (PlayerPrefs::Save()) _exit(13);
        // The parent looks at the file while the disk is full.
        raise(SIGSTOP);
        setrlimit(RLIMIT_FSIZE, &limit);
        PlayerPrefs::SetInt("gems", 3);
        // Ends without closing the store, as a kill would: what it acknowledged is in the file.
        _exit(PlayerPrefs::Save() ? 0 : 14);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status)) << "the child ended early with " << WEXITSTATUS(status);
    EXPECT_EQ(FileCheck(path_), "ok");
    EXPECT_EQ(enginetest::StoredInt(path_, "coins"), 10)
        << "the older value stays while the whole set does not fit";
    EXPECT_EQ(enginetest::StoredInt(path_, "outfit"), 1);
    EXPECT_FALSE(enginetest::StoredInt(path_, "outfits").has_value());
    kill(child, SIGCONT);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    EXPECT_EQ(FileCheck(path_), "ok");
    ASSERT_TRUE(PlayerPrefs::OpenFile(path_));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 60);
    EXPECT_EQ(PlayerPrefs::GetInt("outfit"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("gems"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("outfits"), big);
    PlayerPrefs::UseMemory();

    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("could not store 'coins'"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("takes changes again"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace engine
