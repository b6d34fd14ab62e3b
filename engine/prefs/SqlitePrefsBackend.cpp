/*
 * Keeps preferences in one SQLite table and loads them into a map when the store is opened. Open
 * checks the path, lets TryOpen validate and read the database, and moves a broken file aside
 * before one further try; the finished connection and its two cached statements then pass to the
 * backend object, which owns them until it is destroyed. From there Apply turns a list of changes
 * into one transaction through Write, Erase and Run, and Flush checkpoints the log. Failures after
 * opening are left in lastError_ for the caller to report, while problems during opening are
 * logged here.
 */
#include "engine/prefs/SqlitePrefsBackend.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

constexpr int kSchemaVersion = 1;
// Another process holding the file (a second game instance) gets a moment before we give up.
constexpr int kBusyTimeoutMs = 2000;
// Type codes kept in the type column; they follow the order of PrefValue's alternatives.
constexpr int kIntType = 0;
// Write stores PrefValue's index() as the code, so a float goes out as 1 and comes back through
// this constant. Reordering the variant's alternatives would change the meaning of rows already
// stored.
constexpr int kFloatType = 1;
constexpr int kStringType = 2;

// Files SQLite keeps beside the database; they must travel with it when it is moved aside.
constexpr std::string_view kCompanions[] = {"-wal", "-shm", "-journal"};

// sqlite3_close_v2 tolerates statements that are still alive and finishes closing once the last is
// finalized. That matters when a Connection is reset, because its db member is replaced before its
// statements are.
struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Resets a cached statement however its step ended, so no read or write lock lingers.
class StatementReset {
public:
    explicit StatementReset(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementReset() {
        sqlite3_reset(statement_);
        // Bound text is not copied (SQLITE_STATIC), so the bindings are dropped here, before the
        // caller's strings can go away.
        sqlite3_clear_bindings(statement_);
    }
    StatementReset(const StatementReset&) = delete;
    StatementReset& operator=(const StatementReset&) = delete;

private:
    // Borrowed: the statement belongs to the backend and outlives each reset.
    sqlite3_stmt* statement_;
};

// What TryOpen hands to Open. After a failed try it may hold statements without a db, so Open
// clears it before going on.
struct Connection {
    DbPtr db;
    StatementPtr upsert;
    StatementPtr erase;
};

// Broken makes Open move the file aside and start afresh; Unavailable leaves the file untouched
// and falls back to memory.
enum class Outcome { Ok, Broken, Unavailable };

// Errors that say nothing about the file's contents: the file must stay where it is.
bool IsUnavailable(int rc) {
    // Extended codes keep the primary code in their low byte: SQLITE_IOERR_READ is 266, and 266 &
    // 0xff gives 10, SQLITE_IOERR. Without the mask such a code would reach the default, and an
    // intact file would be moved aside.
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_NOMEM:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_AUTH:
        case SQLITE_INTERRUPT:
        case SQLITE_NOLFS:
            return true;
        default:
            return false;
    }
}

// The message comes from the connection's latest error, so this must run before another call on db
// replaces it. A null db, as when SQLite could not allocate a connection, falls back to the
// general text for rc.
Outcome Failure(sqlite3* db, int rc, std::string_view step, std::string& reason) {
    reason = std::string(step) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return IsUnavailable(rc) ? Outcome::Unavailable : Outcome::Broken;
}

int Prepare(sqlite3* db, const char* sql, StatementPtr& statement) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    // SQLite leaves raw null on an error, so a failed prepare also empties whatever the holder had
    // before.
    statement.reset(raw);
    return rc;
}

// Runs a query whose first row's first column is wanted as text.
int QueryText(sqlite3* db, const char* sql, std::string& text) {
    StatementPtr statement;
    int rc = Prepare(db, sql, statement);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW) {
        // The text is fetched before its size, since fetching may convert the value and the size
        // must be that of the converted form.
        const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
        text.assign(chars ? chars : "", static_cast<size_t>(sqlite3_column_bytes(statement.get(), 0)));
        return SQLITE_OK;
    }
    // A query without rows counts as success with empty text; only a real error code is passed on.
    text.clear();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int QueryInt(sqlite3* db, const char* sql, long long& value) {
    StatementPtr statement;
    int rc = Prepare(db, sql, statement);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement.get());
    // No row gives 0 with SQLITE_OK; an error gives 0 too, so callers must look at the code first.
    value = rc == SQLITE_ROW ? sqlite3_column_int64(statement.get(), 0) : 0;
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Takes the length from SQLite rather than from a terminating zero, so strings with embedded zeros
// survive. SQLite returns null for a zero-length blob, which becomes an empty string.
std::string ColumnBytes(sqlite3_stmt* statement, int column) {
    const void* bytes = sqlite3_column_blob(statement, column);
    int size = sqlite3_column_bytes(statement, column);
    return bytes ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(size)) : std::string();
}

// Reads one stored row; false for a row this version cannot make sense of.
bool ReadRow(sqlite3_stmt* rows, std::string& key, PrefValue& value) {
    int keyType = sqlite3_column_type(rows, 0);
    if (keyType != SQLITE_TEXT && keyType != SQLITE_BLOB) return false;
    key = ColumnBytes(rows, 0);
    int valueType = sqlite3_column_type(rows, 2);
    switch (sqlite3_column_int(rows, 1)) {
        case kIntType: {
            if (valueType != SQLITE_INTEGER) return false;
            long long stored = sqlite3_column_int64(rows, 2);
            // SQLite integers have 64 bits. With a 32-bit int, a stored 2147483648 makes the row
            // unreadable instead of wrapping to a negative number.
            if (stored < std::numeric_limits<int>::min() || stored > std::numeric_limits<int>::max())
                return false;
            value = static_cast<int>(stored);
            return true;
        }
        case kFloatType:
            // SQLite keeps NaN as NULL.
            if (valueType == SQLITE_NULL) {
                value = std::numeric_limits<float>::quiet_NaN();
                return true;
            }
            // A number held as an integer is accepted as well: 3 reads as 3.0f.
            if (valueType != SQLITE_FLOAT && valueType != SQLITE_INTEGER) return false;
            value = static_cast<float>(sqlite3_column_double(rows, 2));
            return true;
        case kStringType:
            if (valueType != SQLITE_TEXT && valueType != SQLITE_BLOB) return false;
            value = ColumnBytes(rows, 2);
            return true;
        default:
            return false;
    }
}

// True for a missing or empty file too: SQLite starts those as a new database.
bool HasDatabaseHeader(const std::string& path) {
    static constexpr char kHeader[] = "SQLite format 3";  // with its terminating zero: 16 bytes
    std::ifstream in(path, std::ios::binary);
    // A file that exists but cannot be opened for reading also passes, which leaves it to SQLite
    // to report why.
    if (!in) return true;
    char bytes[sizeof kHeader] = {};
    in.read(bytes, sizeof bytes);
    // A file of 1 to 15 bytes fails here, because it is neither empty nor long enough to hold the
    // header.
    return in.gcount() == 0 ||
           (in.gcount() == sizeof bytes && std::equal(bytes, bytes + sizeof bytes, kHeader));
}

// Makes one attempt at opening, checking and loading. Anything but Ok comes with a reason, and
// connection and values may then be half filled, so the caller must discard them.
Outcome TryOpen(const std::string& path, Connection& connection, SqlitePrefsBackend::Values& values,
                std::string& reason) {
    // Open passes the same objects to a second try, so leftovers of the first are dropped.
    connection = {};
    values.clear();
    // A file that is plainly not a database is judged before SQLite touches it or the files beside it.
    if (!HasDatabaseHeader(path)) {
        reason = "not an SQLite database";
        return Outcome::Broken;
    }
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually returns a handle even when opening fails; owning it before rc is checked gets
    // it closed and keeps its error message available.
    DbPtr db(raw);
    if (rc != SQLITE_OK) return Failure(db.get(), rc, "open", reason);
    sqlite3_extended_result_codes(db.get(), 1);
    // Set before the first query, so that even the checks below wait for a lock held elsewhere.
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

    // Read-only checks come first, so that a file we end up moving aside keeps its bytes.
    std::string check;
    rc = QueryText(db.get(), "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return Failure(db.get(), rc, "integrity check", reason);
    // The check answers with the single row "ok" for a sound database; otherwise its first row
    // describes a problem and becomes the reason.
    if (check != "ok") {
        reason = "integrity check: " + check;
        return Outcome::Broken;
    }
    long long version = 0;
    long long objects = 0;
    rc = QueryInt(db.get(), "PRAGMA user_version", version);
    if (rc == SQLITE_OK) rc = QueryInt(db.get(), "SELECT count(*) FROM sqlite_master", objects);
    if (rc != SQLITE_OK) return Failure(db.get(), rc, "schema", reason);
    // Both must be zero. A database with three tables and version 0 belongs to something else: it
    // is not fresh, and 0 differs from the schema version, so it is reported as broken and nothing
    // is created in it.
    bool fresh = version == 0 && objects == 0;
    if (!fresh && version != kSchemaVersion) {
        reason = "not a preference store (schema version " + std::to_string(version) + ")";
        return Outcome::Broken;
    }

    // The upsert only prepares against a table whose key is unique, so this also checks the schema.
    StatementPtr rows;
    // Run at different moments: at once for an existing store, as a check before anything is
    // written, but for a fresh one only after the table exists, since preparing would fail without
    // it.
    auto prepareStatements = [&] {
        int result = Prepare(db.get(), "SELECT key, type, value FROM prefs", rows);
        if (result == SQLITE_OK)
            result = Prepare(db.get(),
                             "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                             "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                             connection.upsert);
        if (result == SQLITE_OK)
            result = Prepare(db.get(), "DELETE FROM prefs WHERE key = ?1", connection.erase);
        return result;
    };
    if (!fresh && (rc = prepareStatements()) != SQLITE_OK)
        return Failure(db.get(), rc, "wrong schema", reason);

    std::string mode;
    rc = QueryText(db.get(), "PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK) return Failure(db.get(), rc, "journal mode", reason);
    if (mode != "wal")
        Debug::LogWarning("PlayerPrefs: '" + path + "' runs in journal mode '" + mode + "' instead of WAL");
    // In WAL mode NORMAL keeps every commit through a process kill; Save() covers a power cut.
    rc = sqlite3_exec(db.get(), "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Failure(db.get(), rc, "synchronous mode", reason);
    if (fresh) {
        // Table and version are committed together, so an interrupted creation leaves a file that
        // still counts as fresh. The immediate transaction takes the write lock first, and IF NOT
        // EXISTS covers another process having created the table since the objects were counted.
        rc = sqlite3_exec(db.get(),
                          "BEGIN IMMEDIATE;"
                          "CREATE TABLE IF NOT EXISTS prefs("
                          "key TEXT NOT NULL PRIMARY KEY, type INTEGER NOT NULL, value);"
                          "PRAGMA user_version=1;"
                          "COMMIT;",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            // The reason is taken before the rollback, whose own result would replace the
            // connection's error message.
            Outcome outcome = Failure(db.get(), rc, "create", reason);
            sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            return outcome;
        }
        rc = prepareStatements();
        if (rc != SQLITE_OK) return Failure(db.get(), rc, "prepare", reason);
    }

    int skipped = 0;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        std::string key;
        PrefValue value;
        // An unreadable row is left out of the loaded values but stays in the file, so one bad
        // entry does not cost the others.
        if (ReadRow(rows.get(), key, value))
            values.insert_or_assign(std::move(key), std::move(value));
        else
            ++skipped;
    }
    if (rc != SQLITE_DONE) return Failure(db.get(), rc, "read", reason);
    if (skipped > 0)
        Debug::LogWarning("PlayerPrefs: skipped " + std::to_string(skipped) + " unreadable entries in '" +
                          path + "'");
    // Handed over only on success; on each earlier return the local holder closes the database.
    connection.db = std::move(db);
    return Outcome::Ok;
}

// Looks at the link itself, so a dangling symbolic link counts as an existing name.
bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// Renames the file and its companions to the first free "<path>.broken-<n>"; empty on failure.
std::string MoveAside(const std::string& path, std::string& error) {
    for (int n = 1; n < 100000; ++n) {
        std::string aside = path + ".broken-" + std::to_string(n);
        // A number is free only if the companion names are free too: a leftover
        // "prefs.db.broken-1-wal" alone makes the file go to "prefs.db.broken-2".
        bool taken = Exists(aside);
        for (auto suffix : kCompanions) taken = taken || Exists(aside + std::string(suffix));
        if (taken) continue;

        // Companions go first: a journal left beside a fresh database would be replayed into it.
        std::vector<std::pair<std::string, std::string>> moved;
        std::error_code ec;
        for (auto suffix : kCompanions) {
            std::string from = path + std::string(suffix);
            if (!Exists(from)) continue;
            std::string to = aside + std::string(suffix);
            fs::rename(from, to, ec);
            if (ec) break;
            moved.emplace_back(from, to);
        }
        if (!ec) fs::rename(path, aside, ec);
        if (!ec) return aside;
        // Saved now because ec is reused while undoing. A failed rename ends the attempt; higher
        // numbers are not tried.
        error = ec.message();
        // Companions already renamed go back beside the database, since a log may hold commits the
        // database file lacks.
        for (const auto& [from, to] : moved) fs::rename(to, from, ec);
        return {};
    }
    error = "no free name";
    return {};
}

}  // namespace

// Returns null after logging the cause, and leaves values untouched in that case;
// PlayerPrefs::OpenFile clears its map itself then.
std::unique_ptr<SqlitePrefsBackend> SqlitePrefsBackend::Open(const std::string& path, Values& values) {
    if (path.empty()) {
        Debug::LogError("PlayerPrefs: no database path given; keeping preferences in memory only");
        return nullptr;
    }
    fs::path file(path);
    std::error_code ec;
    // A bare file name such as "prefs.db" has no parent, and creating an empty path would be an
    // error.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        Debug::LogError("PlayerPrefs: could not create the folder of '" + path + "' (" + ec.message() +
                        "); keeping preferences in memory only");
        return nullptr;
    }
    // Turns away folders and dangling links; a link to a regular file passes, because
    // is_regular_file follows it.
    if (Exists(file) && !fs::is_regular_file(file, ec)) {
        Debug::LogError("PlayerPrefs: '" + path + "' is not a file; keeping preferences in memory only");
        return nullptr;
    }

    Connection connection;
    Values loaded;
    std::string reason;
    Outcome outcome = TryOpen(path, connection, loaded, reason);
    if (outcome == Outcome::Broken) {
        // Statements prepared before the failure keep the closed connection alive; dropping them
        // releases the file before it is renamed.
        connection = {};
        std::string moveError;
        std::string aside = MoveAside(path, moveError);
        if (aside.empty()) {
            Debug::LogError("PlayerPrefs: could not read '" + path + "' (" + reason +
                            ") nor move it aside (" + moveError + "); keeping preferences in memory only");
            return nullptr;
        }
        Debug::LogError("PlayerPrefs: could not read '" + path + "' (" + reason + "); moved it to '" + aside +
                        "' and started a fresh store");
        // The path is free now, so this normally creates a new database. Should it fail as well,
        // whatever the outcome, the check below gives up instead of moving a second file aside.
        outcome = TryOpen(path, connection, loaded, reason);
    }
    if (outcome != Outcome::Ok) {
        connection = {};
        Debug::LogError("PlayerPrefs: could not open '" + path + "' (" + reason +
                        "); keeping preferences in memory only");
        return nullptr;
    }
    values = std::move(loaded);
    // The three holders give up ownership here, and the backend's destructor takes over finalizing
    // and closing.
    return std::unique_ptr<SqlitePrefsBackend>(new SqlitePrefsBackend(
        connection.db.release(), connection.upsert.release(), connection.erase.release()));
}

SqlitePrefsBackend::SqlitePrefsBackend(sqlite3* db, sqlite3_stmt* upsert, sqlite3_stmt* erase)
    : db_(db), upsert_(upsert), erase_(erase) {}

// Statements are finalized before their connection is closed.
SqlitePrefsBackend::~SqlitePrefsBackend() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    sqlite3_close_v2(db_);
}

// Returns false so that callers can write "success || Fail()". It must follow the failed call
// directly, while the connection still holds that error.
bool SqlitePrefsBackend::Fail() {
    lastError_ = sqlite3_errmsg(db_);
    return false;
}

// A timeout of 0 makes a locked database answer busy at once. PlayerPrefs switches to that after a
// refusal and back when the pending changes get through.
void SqlitePrefsBackend::SetPatient(bool patient) {
    sqlite3_busy_timeout(db_, patient ? kBusyTimeoutMs : 0);
}

// Inserts the key or replaces its type and value. Key and text are bound without copying, which
// works because both outlive the reset at the end of this call.
bool SqlitePrefsBackend::Write(const std::string& key, const PrefValue& value) {
    StatementReset reset(upsert_);
    int rc = sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, static_cast<int>(value.index()));
    if (rc == SQLITE_OK) {
        if (const int* number = std::get_if<int>(&value)) {
            rc = sqlite3_bind_int(upsert_, 3, *number);
        } else if (const float* real = std::get_if<float>(&value)) {
            // NaN is bound as NULL explicitly, and ReadRow turns a NULL of float type back into
            // NaN.
            rc = std::isnan(*real) ? sqlite3_bind_null(upsert_, 3) : sqlite3_bind_double(upsert_, 3, *real);
        } else {
            const auto& text = std::get<std::string>(value);
            rc = sqlite3_bind_text64(upsert_, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(upsert_);
    // The upsert yields no rows, so SQLITE_DONE is its only success. A failed bind skips the step
    // and ends here too, and Fail() reads the message before the statement is reset.
    return rc == SQLITE_DONE || Fail();
}

bool SqlitePrefsBackend::Erase(const std::string& key) {
    StatementReset reset(erase_);
    int rc = sqlite3_bind_text64(erase_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK) rc = sqlite3_step(erase_);
    // Deleting a key that is not stored also ends in SQLITE_DONE and counts as success.
    return rc == SQLITE_DONE || Fail();
}

bool SqlitePrefsBackend::Run(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK || Fail();
}

bool SqlitePrefsBackend::Apply(const std::vector<PrefChange>& changes) {
    if (changes.empty()) return true;
    // Takes the write lock up front, so a database held elsewhere is refused here, before any
    // change is made and with nothing to roll back.
    if (!Run("BEGIN IMMEDIATE")) return false;
    bool ok = true;
    // Order matters: a delete-all followed by a write of "a" must leave "a" stored. If the second
    // of three changes fails, the third is not tried and the first is undone below.
    for (const PrefChange& change : changes) {
        switch (change.kind) {
            case PrefChange::Kind::Write:
                ok = Write(change.key, change.value);
                break;
            case PrefChange::Kind::Erase:
                ok = Erase(change.key);
                break;
            case PrefChange::Kind::EraseAll:
                ok = Run("DELETE FROM prefs");
                break;
        }
        if (!ok) break;
    }
    // A refused COMMIT takes the same way out as a failed change, so false means that nothing was
    // kept.
    if (ok && Run("COMMIT")) return true;
    // The first error is the one worth telling; SQLite may have rolled back already (a full disk does).
    std::string error = lastError_;
    // Autocommit is off only while a transaction is open, so a rollback SQLite has already done is
    // not repeated.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    lastError_ = error;
    return false;
}

bool SqlitePrefsBackend::Flush() {
    // A checkpoint syncs the log and copies it into the database file.
    return sqlite3_exec(db_, "PRAGMA wal_checkpoint(PASSIVE)", nullptr, nullptr, nullptr) == SQLITE_OK ||
           Fail();
}

}  // namespace engine
