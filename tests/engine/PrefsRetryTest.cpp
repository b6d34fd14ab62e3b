// A file store that refuses changes for a while (a database another connection holds or pulled apart):
// what was set stays readable, and once the file takes changes again it ends up holding all of it.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/EngineFixture.h"
#include "support/StoredPrefs.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

constexpr const char* kTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT NOT NULL PRIMARY KEY, type INTEGER NOT NULL, value)";

bool RunSql(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool RunSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK && RunSql(db, sql);
    sqlite3_close(db);
    return ok;
}

// The game's engine with its store in a file of a fresh folder.
class PrefsRetryTest : public enginetest::EngineTest {
protected:
    void Configure(EngineOptions& o) override {
        std::string pattern = (fs::temp_directory_path() / "prefs-retry-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = (dir_ / "prefs.db").string();
        o.memoryPrefs = false;
        o.persistentDataPath = dir_.string();
    }
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_EQ(PlayerPrefs::FilePath(), path_);
    }
    void TearDown() override {
        Allow();
        EngineTest::TearDown();
        PlayerPrefs::UseMemory();
        Debug::SetLogEnabled(true);
        std::error_code error;
        fs::remove_all(dir_, error);
    }

    // A second connection holds the write lock, as another instance of the game in mid-write would.
    void Lock() {
        ASSERT_EQ(sqlite3_open(path_.c_str(), &holder_), SQLITE_OK);
        ASSERT_TRUE(RunSql(holder_, "BEGIN IMMEDIATE"));
    }
    // The table is pulled away: every change fails until it is back.
    void Drop() { ASSERT_TRUE(RunSql(path_, "DROP TABLE prefs")); }
    void Allow() {
        if (holder_) {
            RunSql(holder_, "ROLLBACK");
            sqlite3_close(holder_);
            holder_ = nullptr;
        }
        RunSql(path_, kTable);
    }
    void Reopen() {
        PlayerPrefs::UseMemory();
        ASSERT_TRUE(PlayerPrefs::OpenFile(path_));
    }

    fs::path dir_;
    std::string path_;
    sqlite3* holder_ = nullptr;
};

enum class Refusal { Locked, TableDropped };
// What tries the refused changes again once the file takes them.
enum class Retry { NextWrite, Save, Frames, Shutdown };

struct RetryCase {
    const char* name;
    Refusal refusal;
    Retry retry;
};
void PrintTo(const RetryCase& c, std::ostream* os) {
    *os << c.name;
}

class PrefsRetryCaseTest : public PrefsRetryTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(PrefsRetryCaseTest, RefusedChangesStayReadableAndLandOnceTheFileTakesThem) {
    const RetryCase& c = GetParam();
    PlayerPrefs::SetInt("old", 1);
    PlayerPrefs::SetInt("gone", 1);
    if (c.refusal == Refusal::Locked)
        Lock();
    else
        Drop();

    LogCapture log;
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "bee");
    PlayerPrefs::SetInt("a", 2);
    PlayerPrefs::DeleteKey("gone");
    PlayerPrefs::SetFloat("c", 0.5f);
    PlayerPrefs::SetInt("old", 5);
    EXPECT_TRUE(log.Contains(LogType::Error, "could not store 'a'")) << "the first refusal is reported";
    EXPECT_TRUE(log.Contains(LogType::Error, "kept in memory and tried again"));
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("b"), "bee");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    EXPECT_EQ(PlayerPrefs::GetInt("old"), 5);
    EXPECT_FALSE(enginetest::StoredInt(path_, "a").has_value()) << "the file did not take it";

    Allow();
    switch (c.retry) {
        case Retry::NextWrite:
            PlayerPrefs::SetInt("later", 9);
            break;
        case Retry::Save:
            EXPECT_TRUE(PlayerPrefs::Save());
            break;
        case Retry::Frames:
            // Tried again from the frame loop, at most once a second: not at once.
            Frames(10);
            EXPECT_FALSE(enginetest::StoredInt(path_, "a").has_value()) << "tried again within the second";
            Frames(30);
            EXPECT_EQ(enginetest::StoredInt(path_, "a"), 2) << "tried again after a second of frames";
            break;
        case Retry::Shutdown:
            Engine::Shutdown();
            break;
    }
    EXPECT_TRUE(log.Contains(LogType::Log, "takes changes again")) << "the recovery is reported";

    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("b"), "bee");
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("c"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("old"), 5);
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    if (c.retry == Retry::NextWrite) {
        EXPECT_EQ(PlayerPrefs::GetInt("later"), 9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsRetryCaseTest,
    ::testing::Values(RetryCase{"LockedThenNextWrite", Refusal::Locked, Retry::NextWrite},
                      RetryCase{"LockedThenSave", Refusal::Locked, Retry::Save},
                      RetryCase{"LockedThenFrames", Refusal::Locked, Retry::Frames},
                      RetryCase{"LockedThenShutdown", Refusal::Locked, Retry::Shutdown},
                      RetryCase{"DroppedThenNextWrite", Refusal::TableDropped, Retry::NextWrite},
                      RetryCase{"DroppedThenSave", Refusal::TableDropped, Retry::Save},
                      RetryCase{"DroppedThenFrames", Refusal::TableDropped, Retry::Frames},
                      RetryCase{"DroppedThenShutdown", Refusal::TableDropped, Retry::Shutdown}),
    [](const auto& info) { return std::string(info.param.name); });

// A delete-all made while the file refuses undoes what came before it, and nothing after it.
TEST_F(PrefsRetryTest, ADeleteAllWhileRefusedKeepsItsPlaceAmongTheChanges) {
    PlayerPrefs::SetInt("old", 1);
    Lock();
    PlayerPrefs::SetInt("before", 1);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("after", 2);
    PlayerPrefs::DeleteKey("never");
    EXPECT_FALSE(PlayerPrefs::Save()) << "the file still refuses";
    EXPECT_EQ(enginetest::StoredInt(path_, "old"), 1);
    Allow();
    EXPECT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("old"));
    EXPECT_FALSE(PlayerPrefs::HasKey("before"));
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 2);
}

// With the game's log off: the refusal and the recovery still show, and so do changes still refused
// when the game ends.
TEST_F(PrefsRetryTest, WithTheLogOffRefusalRecoveryAndLossAreReported) {
    Debug::SetLogEnabled(false);
    Drop();
    ::testing::internal::CaptureStderr();
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("could not store 'a'"), std::string::npos) << out;
    EXPECT_EQ(out.find("'b'"), std::string::npos) << "one report for the run of refusals\n" << out;

    Allow();
    ::testing::internal::CaptureStderr();
    Frames(45);
    out = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("takes changes again"), std::string::npos) << out;
    EXPECT_EQ(enginetest::StoredInt(path_, "b"), 2);

    Drop();
    PlayerPrefs::SetInt("c", 3);
    ::testing::internal::CaptureStderr();
    Engine::Shutdown();
    out = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("the last 1 changes could not be stored"), std::string::npos) << out;
    EXPECT_NE(out.find("lost when the game ends"), std::string::npos) << out;
}

}  // namespace
}  // namespace engine
