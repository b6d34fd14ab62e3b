#pragma once
// The preference store's SQLite file: every change is committed at once (WAL), so a kill loses nothing.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/prefs/PrefsBackend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefsBackend final : public PrefsBackend {
public:
    using Values = std::unordered_map<std::string, PrefValue>;

    // Opens or creates the database at path (and its folders) and fills values with what it holds. A file
    // that is not a readable store of ours is moved aside to "<path>.broken-<n>" and a fresh one started.
    // Null, with the reason logged, when no database can be used at the path.
    static std::unique_ptr<SqlitePrefsBackend> Open(const std::string& path, Values& values);

    ~SqlitePrefsBackend() override;
    SqlitePrefsBackend(const SqlitePrefsBackend&) = delete;
    SqlitePrefsBackend& operator=(const SqlitePrefsBackend&) = delete;

    bool Write(const std::string& key, const PrefValue& value) override;
    bool Erase(const std::string& key) override;
    bool EraseAll() override;
    bool Flush() override;
    std::string LastError() const override { return lastError_; }
    void SetPatient(bool patient) override;

private:
    SqlitePrefsBackend(sqlite3* db, sqlite3_stmt* upsert, sqlite3_stmt* erase);
    bool Fail();

    sqlite3* db_;
    sqlite3_stmt* upsert_;
    sqlite3_stmt* erase_;
    std::string lastError_;
};

}  // namespace engine
