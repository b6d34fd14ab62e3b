#pragma once
// What a preference store's file itself holds, read beside the store with SQLite.
#include <sqlite3.h>

#include <optional>
#include <string>

namespace enginetest {

// The integer the file holds for a key; none when it holds no such row or cannot be read.
inline std::optional<long long> StoredInt(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    std::optional<long long> out;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr) ==
            SQLITE_OK) {
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(statement) == SQLITE_ROW) out = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return out;
}

}  // namespace enginetest
