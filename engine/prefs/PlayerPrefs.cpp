#include "engine/prefs/PlayerPrefs.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "engine/prefs/SqlitePrefsBackend.h"

namespace engine {
namespace {

// The game calls from the main thread; the lock keeps a stray call from another thread harmless.
struct Store {
    std::mutex mutex;
    SqlitePrefsBackend::Values values;
    std::unique_ptr<PrefsBackend> file;
    std::string path;
};

Store& GetStore() {
    static Store store;
    return store;
}

void Set(const std::string& key, PrefValue value) {
    Store& store = GetStore();
    std::lock_guard lock(store.mutex);
    // The value stays set in memory even when the file refuses it; the failure is logged.
    if (store.file) store.file->Write(key, value);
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
    if (store.file) store.file->Erase(key);
    store.values.erase(key);
}

void PlayerPrefs::DeleteAll() {
    Store& store = GetStore();
    std::lock_guard lock(store.mutex);
    if (store.file) store.file->EraseAll();
    store.values.clear();
}

bool PlayerPrefs::Save() {
    Store& store = GetStore();
    std::lock_guard lock(store.mutex);
    return !store.file || store.file->Flush();
}

bool PlayerPrefs::OpenFile(const std::string& path) {
    Store& store = GetStore();
    std::lock_guard lock(store.mutex);
    // Let go of the current file first: it may be the one being opened again.
    store.file.reset();
    store.path.clear();
    store.file = SqlitePrefsBackend::Open(path, store.values);
    if (!store.file) {
        store.values.clear();
        return false;
    }
    store.path = path;
    return true;
}

void PlayerPrefs::UseMemory() {
    Store& store = GetStore();
    std::lock_guard lock(store.mutex);
    store.file.reset();
    store.path.clear();
    store.values.clear();
}

void PlayerPrefs::Close() {
    Store& store = GetStore();
    std::lock_guard lock(store.mutex);
    store.file.reset();
    store.path.clear();
}

std::string PlayerPrefs::FilePath() {
    Store& store = GetStore();
    std::lock_guard lock(store.mutex);
    return store.path;
}

}  // namespace engine
