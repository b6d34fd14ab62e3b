#include "engine/prefs/PlayerPrefs.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/prefs/SqlitePrefsBackend.h"

namespace engine {
namespace {

// A store that refuses changes is tried again from the frame loop at most this often.
constexpr float kRetrySeconds = 1.0f;

using Change = PrefChange;

// The game calls from the main thread; the lock keeps a stray call from another thread harmless.
struct Store {
    std::mutex mutex;
    PrefValues values;
    std::unique_ptr<PrefsBackend> file;
    std::string path;
    // Changes the file has not taken yet (refused, or held by a batch), oldest first, at most one for each
    // key; a delete-all comes first. They are written together, all or none.
    std::vector<Change> pending;
    int batchDepth = 0;  // open batches: their changes wait for the outermost to end
    int epoch = 0;       // counts files let go, so that a batch left open across one does not end another's
    bool lost = false;   // the last file let go still refused some changes
    bool refusing = false;          // the file refuses changes, and that has been reported
    bool reportedOnStderr = false;  // ...on the standard error, beside a log that is off
    float sinceTry = 0;             // frame time since the file was last tried, counted on the main thread
    int retryHook = 0;
};

Store& GetStore() {
    static Store store;
    return store;
}

// Lost or late progress must not go unnoticed in a game that switched its log off: then the line also goes
// to the standard error, and the answer is true.
bool Report(LogType type, const std::string& message) {
    Debug::Write(type, message);
    if (Debug::IsLogEnabled()) return false;
    std::fprintf(stderr, "[%s] %s\n", type == LogType::Error ? "error" : "info", message.c_str());
    return true;
}

std::string Describe(const Change& c) {
    switch (c.kind) {
        case Change::Kind::Write:
            return "could not store '" + c.key + "'";
        case Change::Kind::Erase:
            return "could not delete '" + c.key + "'";
        case Change::Kind::EraseAll:
            return "could not delete all keys";
    }
    return "could not change the store";
}

// Keeps a change as the latest for its key: changes of different keys do not depend on each other's
// order, and a delete-all makes everything before it moot.
void Queue(Store& store, Change change) {
    if (change.kind == Change::Kind::EraseAll)
        store.pending.clear();
    else
        std::erase_if(store.pending, [&](const Change& c) {
            return c.kind != Change::Kind::EraseAll && c.key == change.key;
        });
    store.pending.push_back(std::move(change));
}

// Writes the pending changes in one transaction, so that the file never holds a part of them (some keys
// of a win stored and others not); true when none is left.
bool Drain(Store& store) {
    if (!store.file) return store.pending.empty();
    if (store.batchDepth > 0) return false;
    store.sinceTry = 0;
    if (!store.pending.empty()) {
        if (!store.file->Apply(store.pending)) return false;
        store.pending.clear();
    }
    if (store.refusing) {
        store.refusing = false;
        store.file->SetPatient(true);
        const std::string message =
            "PlayerPrefs: '" + store.path + "' takes changes again; every value set is stored";
        // Told where the refusal was told.
        if (store.reportedOnStderr && !Debug::IsLogEnabled())
            Report(LogType::Log, message);
        else
            Debug::Log(message);
        store.reportedOnStderr = false;
    }
    return true;
}

// A change the file refused: reported for each change with the log on, once for a run of refusals beside
// a log that is off.
void ReportRefused(Store& store, const std::string& what) {
    const std::string message = "PlayerPrefs: " + what + " in '" + store.path +
                                "': " + store.file->LastError() + "; kept in memory and tried again";
    if (Debug::IsLogEnabled())
        Debug::LogError(message);
    else if (!store.reportedOnStderr)
        store.reportedOnStderr = Report(LogType::Error, message);
    if (!store.refusing) {
        store.refusing = true;
        store.file->SetPatient(false);
    }
}

void Submit(Store& store, Change change) {
    if (!store.file) return;
    std::string what = Describe(change);
    Queue(store, std::move(change));
    if (store.batchDepth == 0 && !Drain(store)) ReportRefused(store, what);
}

// A batch's changes went to the file together, or were refused together.
bool EndBatch(Store& store, int epoch) {
    // A batch that outlived its file (closed or switched meanwhile) has nothing left to end.
    if (epoch != store.epoch || store.batchDepth == 0 || --store.batchDepth > 0) return true;
    if (!store.file || store.pending.empty()) return true;
    if (Drain(store)) return true;
    ReportRefused(store,
                  "could not store " + std::to_string(store.pending.size()) + " changes made together");
    return false;
}

void RetryFromFrame() {
    Store& store = GetStore();
    std::lock_guard lock(store.mutex);
    if (store.pending.empty() || !store.file || store.batchDepth > 0) return;
    store.sinceTry += Time::UnscaledDeltaTime();
    if (store.sinceTry >= kRetrySeconds) Drain(store);
}

// Tries the pending changes one last time and lets go of the file; what is still refused is reported lost.
void CloseFile(Store& store) {
    store.batchDepth = 0;
    ++store.epoch;
    store.lost = store.file && !Drain(store);
    if (store.lost)
        Report(LogType::Error, "PlayerPrefs: the last " + std::to_string(store.pending.size()) +
                                   " changes could not be stored in '" + store.path + "' (" +
                                   store.file->LastError() + ") and are lost when the game ends");
    store.file.reset();
    store.path.clear();
    store.pending.clear();
    store.refusing = false;
    store.reportedOnStderr = false;
    if (store.retryHook) Engine::RemoveFrameHook(store.retryHook);
    store.retryHook = 0;
}

void Set(const std::string& key, PrefValue value) {
    Store& store = GetStore();
    std::lock_guard lock(store.mutex);
    // The value stays set in memory even when the file refuses it.
    Submit(store, {Change::Kind::Write, key, value});
    store.values.insert_or_assign(key, std::move(value));
}

template <typename T>
T Get(const std::string& key, const T& defaultValue) {
    Store& store = GetStore();
    std::lock_guard lock(store.mutex);
    auto found = store.values.find(key);
    if (found == store.values.end()) return defaultValue;
    const T* value = std::get_if<T>(&found->second);
    return value ? *value : defaultValue;
}

}  // namespace

void PlayerPrefs::SetInt(const std::string& key, int value) {
    Set(key, value);
}
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return Get(key, defaultValue);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Set(key, value);
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return Get(key, defaultValue);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Get(key, defaultValue);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    Store& store = GetStore();
    std::lock_guard lock(store.mutex);
    return store.values.contains(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    Store& store = GetStore();
    std::lock_guard lock(store.mutex);
    Submit(store, {Change::Kind::Erase, key, {}});
    store.values.erase(key);
}

void PlayerPrefs::DeleteAll() {
    Store& store = GetStore();
    std::lock_guard lock(store.mutex);
    Submit(store, {Change::Kind::EraseAll, {}, {}});
    store.values.clear();
}

bool PlayerPrefs::Save() {
    Store& store = GetStore();
    std::lock_guard lock(store.mutex);
    if (!store.file) return true;
    // Inside a batch the batch's end writes; until then its changes are not safe.
    if (store.batchDepth > 0) return store.pending.empty();
    if (!Drain(store)) return false;
    if (store.file->Flush()) return true;
    Debug::LogError("PlayerPrefs: could not save '" + store.path + "': " + store.file->LastError());
    return false;
}

namespace {
void Attach(Store& store, std::unique_ptr<PrefsBackend> backend, const std::string& name) {
    store.file = std::move(backend);
    store.path = name;
    store.retryHook = Engine::AddFrameHook(FramePhase::Input, RetryFromFrame);
}
}  // namespace

bool PlayerPrefs::OpenFile(const std::string& path) {
    Store& store = GetStore();
    std::lock_guard lock(store.mutex);
    // Let go of the current file first: it may be the one being opened again.
    CloseFile(store);
    store.lost = false;
    std::unique_ptr<SqlitePrefsBackend> file = SqlitePrefsBackend::Open(path, store.values);
    if (!file) {
        store.values.clear();
        return false;
    }
    Attach(store, std::move(file), path);
    return true;
}

void PlayerPrefs::UseBackend(std::unique_ptr<PrefsBackend> backend, PrefValues values,
                             const std::string& name) {
    Store& store = GetStore();
    std::lock_guard lock(store.mutex);
    CloseFile(store);
    store.lost = false;
    store.values = std::move(values);
    if (backend) Attach(store, std::move(backend), name);
}

PlayerPrefs::Batch::Batch() {
    Store& store = GetStore();
    std::lock_guard lock(store.mutex);
    epoch_ = store.epoch;
    if (store.file)
        ++store.batchDepth;
    else
        epoch_ = -1;
}

PlayerPrefs::Batch::~Batch() {
    Commit();
}

bool PlayerPrefs::Batch::Commit() {
    if (ended_) return true;
    ended_ = true;
    Store& store = GetStore();
    std::lock_guard lock(store.mutex);
    return EndBatch(store, epoch_);
}

void PlayerPrefs::UseMemory() {
    Store& store = GetStore();
    std::lock_guard lock(store.mutex);
    CloseFile(store);
    store.lost = false;
    store.values.clear();
}

void PlayerPrefs::Close() {
    Store& store = GetStore();
    std::lock_guard lock(store.mutex);
    CloseFile(store);
}

bool PlayerPrefs::LostChanges() {
    Store& store = GetStore();
    std::lock_guard lock(store.mutex);
    return store.lost;
}

std::string PlayerPrefs::FilePath() {
    Store& store = GetStore();
    std::lock_guard lock(store.mutex);
    return store.path;
}

}  // namespace engine
