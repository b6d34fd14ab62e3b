#pragma once
// The preference store's SQLite file: every set of changes is committed at once, in one transaction (WAL),
// so a kill or a full disk leaves the file as it was before the set or with all of it.
#include <memory>
#include <string>

#include "engine/prefs/PrefsBackend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefsBackend final : public PrefsBackend {
public:
    using Values = PrefValues;

    // Opens or creates the database at path (and its folders) and fills values with what it holds. A file
    // that is not a readable store of ours is moved aside to "<path>.broken-<n>" and a fresh one started.
    // Null, with the reason logged, when no database can be used at the path.
    static std::unique_ptr<SqlitePrefsBackend> Open(const std::string& path, Values& values);

    ~SqlitePrefsBackend() override;
    SqlitePrefsBackend(const SqlitePrefsBackend&) = delete;
    SqlitePrefsBackend& operator=(const SqlitePrefsBackend&) = delete;

    bool Apply(const std::vector<PrefChange>& changes) override;
    bool Flush() override;
    std::string LastError() const override { return lastError_; }
    void SetPatient(bool patient) override;

private:
    SqlitePrefsBackend(sqlite3* db, sqlite3_stmt* upsert, sqlite3_stmt* erase);
    bool Fail();
    bool Write(const std::string& key, const PrefValue& value);
    bool Erase(const std::string& key);
    bool Run(const char* sql);

    sqlite3* db_;
    sqlite3_stmt* upsert_;
    sqlite3_stmt* erase_;
    std::string lastError_;
};

}  // namespace engine
