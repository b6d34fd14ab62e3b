// The file store: what survives a kill or a reopen, and what happens to files it cannot read.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Drives the process-wide PlayerPrefs store against real files in a temporary folder made for each
// test. A typical test opens the store at path_, changes values, switches to memory to close the
// file, then reopens it, so that the values it checks must have come from disk. Damage is set up
// behind the store's back, either as raw bytes or through a second SQLite connection. Since the
// store and the log switch are static, tests share them, and both ends of the fixture return the
// store to memory.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs the SQL on a connection of its own, apart from the store's. The handle is closed even when
// opening failed, because SQLite can hand one out along with the error.
bool RunSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// A closed store of ours with enough entries to fill several pages.
void MakeStore(const std::string& path) {
    ASSERT_TRUE(PlayerPrefs::OpenFile(path));
    for (int i = 0; i < 100; ++i)
        PlayerPrefs::SetString("entry" + std::to_string(i),
                               std::string(200, static_cast<char>('a' + i % 26)));
    // Leaving the file for memory closes it, so callers can read and rewrite its bytes with no
    // connection open.
    PlayerPrefs::UseMemory();
}

class PrefsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::UseMemory();
        std::string pattern = (fs::temp_directory_path() / "prefs-file-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's writable buffer,
        // and pattern then holds the real folder name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = (dir_ / "prefs.db").string();
    }

    void TearDown() override {
        // The file is closed before its folder is deleted. The error_code overload keeps a failed
        // removal from throwing out of the teardown.
        PlayerPrefs::UseMemory();
        std::error_code error;
        fs::remove_all(dir_, error);
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(PrefsFileTest, ChangesMadeJustBeforeAKillSurviveIt) {
    ASSERT_TRUE(PlayerPrefs::OpenFile(path_));
    PlayerPrefs::SetInt("kept", 1);
    PlayerPrefs::SetInt("removed", 2);
    PlayerPrefs::SetString("changed", "old");
    // The store is closed before the fork because an SQLite connection must not be carried into a
    // child process. The child opens its own.
    PlayerPrefs::UseMemory();

    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // No Save, no Close: the process dies right after its last call.
        if (!PlayerPrefs::OpenFile(path_)) _exit(3);
        PlayerPrefs::DeleteKey("removed");
        PlayerPrefs::SetString("changed", "new");
        for (int i = 0; i < 50; ++i) PlayerPrefs::SetInt("n" + std::to_string(i), i);
        PlayerPrefs::SetFloat("last", 2.5f);
        raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended with status " << status;

    // Capturing starts before the reopen, so an error logged while recovering the killed process's
    // changes is counted too.
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::OpenFile(path_));
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("removed"));
    EXPECT_EQ(PlayerPrefs::GetString("changed"), "new");
    // The default of -1 lies outside the stored 0 to 49, so a lost "n0" cannot pass as its real
    // value 0.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(PlayerPrefs::GetInt("n" + std::to_string(i), -1), i);
    EXPECT_EQ(PlayerPrefs::GetFloat("last"), 2.5f);
}

// Each value repeats its key and adds its index, so keys that ran together would show. If case
// were ignored, "Key" at index 8 would overwrite "key" at index 7, and reading "key" would give a
// text ending in 8.
TEST_F(PrefsFileTest, UnusualKeysAndTextsRoundTrip) {
    const std::vector<std::string> keys = {"it's",
                                           "\"quoted\"",
                                           "x'); DELETE FROM prefs; --",
                                           "line\nbreak\ttab",
                                           "ключ",
                                           "鍵🔑",
                                           "",
                                           "key",
                                           "Key",
                                           "key ",
                                           "%s%n",
                                           "back\\slash",
                                           std::string(5000, 'k')};
    ASSERT_TRUE(PlayerPrefs::OpenFile(path_));
    for (size_t i = 0; i < keys.size(); ++i)
        PlayerPrefs::SetString(keys[i], keys[i] + "'\n\"" + std::to_string(i));
    PlayerPrefs::UseMemory();

    ASSERT_TRUE(PlayerPrefs::OpenFile(path_));
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(PlayerPrefs::GetString(keys[i]), keys[i] + "'\n\"" + std::to_string(i)) << "key " << i;
}

TEST_F(PrefsFileTest, SaveLeavesEverythingInTheDatabaseFile) {
    ASSERT_TRUE(PlayerPrefs::OpenFile(path_));
    PlayerPrefs::SetInt("saved", 7);
    ASSERT_TRUE(PlayerPrefs::Save());

    // Without its log file, the database alone must hold the value.
    std::string copy = (dir_ / "copy.db").string();
    // The copy is taken while the store is still open. Closing the last connection can make SQLite
    // move the log into the database by itself, which would hide a Save that had not done so.
    fs::copy_file(path_, copy);
    PlayerPrefs::UseMemory();
    ASSERT_TRUE(PlayerPrefs::OpenFile(copy));
    EXPECT_EQ(PlayerPrefs::GetInt("saved"), 7);
}

// One way to spoil a store. make runs on a path where nothing exists yet and must leave a
// non-empty file there.
struct BrokenCase {
    const char* name;
    std::function<void(const std::string& path)> make;
};

class PrefsBrokenFileTest : public PrefsFileTest, public ::testing::WithParamInterface<BrokenCase> {};

const BrokenCase kBrokenCases[] = {
    {"Garbage",
     [](const std::string& path) {
         std::string bytes = "this is not a database\n";
         // 251 is prime, so the bytes run through all values from 0 to 250 in scattered order (0,
         // 31, 62 and so on), including zeros and non-text.
         for (int i = 0; i < 3000; ++i) bytes += static_cast<char>(i * 31 % 251);
         WriteBytes(path, bytes);
     }},
    {"OtherSchema",
     [](const std::string& path) {
         // A healthy SQLite database that has no prefs table.
         ASSERT_TRUE(RunSql(
             path, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);"));
     }},
    {"KeyNotUnique",
     [](const std::string& path) {
         // The table has the expected name and columns, but nothing makes key unique, so one key
         // could have several rows.
         ASSERT_TRUE(
             RunSql(path, "CREATE TABLE prefs(key TEXT, type INTEGER, value); PRAGMA user_version=1;"));
     }},
    {"CorruptedPages",
     [](const std::string& path) {
         MakeStore(path);
         std::string bytes = ReadBytes(path);
         ASSERT_GT(bytes.size(), 8192u);
         // The first 100 bytes are SQLite's file header and stay intact, so the file still looks
         // like a database and the damage only shows in the pages behind it. The size check above
         // keeps the loop inside the string.
         for (size_t i = 100; i < 8192; ++i) bytes[i] = 0x5a;
         WriteBytes(path, bytes);
     }},
    {"Truncated",
     [](const std::string& path) {
         MakeStore(path);
         std::string bytes = ReadBytes(path);
         WriteBytes(path, bytes.substr(0, bytes.size() / 2));
     }},
};

TEST_P(PrefsBrokenFileTest, IsMovedAsideAndAFreshStoreStarts) {
    GetParam().make(path_);
    std::string original = ReadBytes(path_);
    // A failed assertion inside make returns only from make, and ReadBytes gives an empty string
    // for a missing file, so this stops the test when nothing was built.
    ASSERT_FALSE(original.empty());
    std::string aside = path_ + ".broken-1";

    {
        LogCapture log;
        ASSERT_TRUE(PlayerPrefs::OpenFile(path_));
        EXPECT_TRUE(log.Contains(LogType::Error, "'" + path_ + "'")) << "the error names the file";
        EXPECT_TRUE(log.Contains(LogType::Error, "'" + aside + "'")) << "the error names where it went";
    }
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing whole binary files.
    EXPECT_TRUE(ReadBytes(aside) == original) << "the moved file keeps its bytes";
    // The cases built by MakeStore did hold "entry0", so its absence shows that nothing was
    // carried over into the new store.
    EXPECT_FALSE(PlayerPrefs::HasKey("entry0"));

    PlayerPrefs::SetInt("fresh", 1);
    PlayerPrefs::UseMemory();
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::OpenFile(path_));
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
    // A second reopen that rejected the fresh store would have moved it to this name.
    EXPECT_FALSE(fs::exists(path_ + ".broken-2"));
}

INSTANTIATE_TEST_SUITE_P(Files, PrefsBrokenFileTest, ::testing::ValuesIn(kBrokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsFileTest, MovingAsideTakesTheLogAlongAndSkipsTakenNames) {
    WriteBytes(path_, std::string(2048, '#'));
    WriteBytes(path_ + "-wal", "log bytes");
    WriteBytes(path_ + ".broken-1", "earlier");
    // Only the log name of number 2 is taken, not ".broken-2" itself. That must be enough to skip
    // the number, or the moved log would overwrite this one, so the first free number is 3.
    WriteBytes(path_ + ".broken-2-wal", "earlier log");

    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::OpenFile(path_));
    EXPECT_TRUE(log.Contains(LogType::Error, "'" + path_ + ".broken-3'"));
    EXPECT_EQ(ReadBytes(path_ + ".broken-1"), "earlier");
    EXPECT_EQ(ReadBytes(path_ + ".broken-2-wal"), "earlier log");
    EXPECT_TRUE(ReadBytes(path_ + ".broken-3") == std::string(2048, '#'));
    EXPECT_EQ(ReadBytes(path_ + ".broken-3-wal"), "log bytes");
}

TEST_F(PrefsFileTest, AFolderAtThePathIsLeftAloneAndMemoryIsUsed) {
    // The store's own path becomes a folder, which holds a file to show whether its contents were
    // touched.
    fs::create_directories(path_);
    WriteBytes(fs::path(path_) / "inside", "kept");

    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::OpenFile(path_));
    EXPECT_TRUE(log.Contains(LogType::Error, path_));
    EXPECT_EQ(ReadBytes(fs::path(path_) / "inside"), "kept");
    EXPECT_FALSE(fs::exists(path_ + ".broken-1"));
    EXPECT_EQ(PlayerPrefs::FilePath(), "");
    PlayerPrefs::SetInt("memory", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("memory"), 3);
}

TEST_F(PrefsFileTest, AFailedWriteIsLoggedAndTheValueStaysSet) {
    ASSERT_TRUE(PlayerPrefs::OpenFile(path_));
    PlayerPrefs::SetInt("before", 1);
    // Another connection pulls the table away, so every later write fails.
    ASSERT_TRUE(RunSql(path_, "DROP TABLE prefs"));

    LogCapture log;
    PlayerPrefs::SetInt("after", 2);
    EXPECT_TRUE(log.Contains(LogType::Error, "'after'"));
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 2);
    // A removal the file refuses still takes effect in memory, just as a refused value does.
    PlayerPrefs::DeleteKey("before");
    EXPECT_TRUE(log.Contains(LogType::Error, "'before'"));
    EXPECT_FALSE(PlayerPrefs::HasKey("before"));
}

// The game switches its log off at boot: lost progress must still show, once for each run of refusals, and
// so must the store's recovery.
TEST_F(PrefsFileTest, ARefusedWriteIsReportedWithTheLogOffOnceUntilAWriteLandsAgain) {
    ASSERT_TRUE(PlayerPrefs::OpenFile(path_));
    const char* kTable = "CREATE TABLE prefs(key TEXT NOT NULL PRIMARY KEY, type INTEGER NOT NULL, value)";
    // Runs the writes and returns what they printed to standard error, so each step is judged on
    // its own output alone.
    auto written = [](const std::function<void()>& writes) {
        ::testing::internal::CaptureStderr();
        writes();
        return ::testing::internal::GetCapturedStderr();
    };
    Debug::SetLogEnabled(false);
    ASSERT_TRUE(RunSql(path_, "DROP TABLE prefs"));
    std::string out = written([] {
        PlayerPrefs::SetInt("first", 1);
        PlayerPrefs::SetInt("second", 2);
    });
    EXPECT_NE(out.find("could not store 'first'"), std::string::npos) << out;
    EXPECT_EQ(out.find("'second'"), std::string::npos) << "one report for the run of refusals\n" << out;

    // Putting the table back by hand lets the next write land, which ends the run of refusals.
    ASSERT_TRUE(RunSql(path_, kTable));
    out = written([] { PlayerPrefs::SetInt("third", 3); });
    EXPECT_NE(out.find("takes changes again"), std::string::npos) << "the recovery is reported\n" << out;
    EXPECT_EQ(out.find("could not"), std::string::npos) << "a write that lands is no refusal\n" << out;
    ASSERT_TRUE(RunSql(path_, "DROP TABLE prefs"));
    out = written([] { PlayerPrefs::SetInt("fourth", 4); });
    EXPECT_NE(out.find("'fourth'"), std::string::npos) << "a new refusal after a landed write\n" << out;

    // With the log on, the log's own line is the report: not a second one.
    Debug::SetLogEnabled(true);
    // The table is still missing and 'fourth' has already been reported for this run, yet 'fifth'
    // must show: the limit of one report does not silence the log when it is on.
    out = written([] { PlayerPrefs::SetInt("fifth", 5); });
    EXPECT_NE(out.find("'fifth'"), std::string::npos) << out;
    // The first and last positions match only if the name appears exactly once.
    EXPECT_EQ(out.find("'fifth'"), out.rfind("'fifth'")) << out;
    EXPECT_EQ(PlayerPrefs::GetInt("fourth"), 4) << "kept in memory";
}

TEST_F(PrefsFileTest, CallsFromSeveralThreadsAllLand) {
    ASSERT_TRUE(PlayerPrefs::OpenFile(path_));
    constexpr int kThreads = 4;
    constexpr int kKeysEach = 100;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kKeysEach; ++i) {
                std::string key = std::to_string(t) + "/" + std::to_string(i);
                PlayerPrefs::SetInt(key, i);
                PlayerPrefs::GetInt(key);
                // Asks for the next thread's keys while that thread may be writing them, so reads
                // and writes overlap across threads. The last thread asks for "4/...", which
                // nobody writes.
                PlayerPrefs::HasKey(std::to_string(t + 1) + "/" + std::to_string(i));
            }
        });
    for (auto& thread : threads) thread.join();

    // All threads are joined by now, so no write can slip into memory after the switch. The reopen
    // then checks all 400 keys from disk.
    PlayerPrefs::UseMemory();
    ASSERT_TRUE(PlayerPrefs::OpenFile(path_));
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kKeysEach; ++i)
            EXPECT_EQ(PlayerPrefs::GetInt(std::to_string(t) + "/" + std::to_string(i), -1), i);
}

}  // namespace
}  // namespace engine
