#pragma once
// The key-value preference store. Values are typed: a key read as another type gives the default.
// Until OpenFile or UseMemory is called the store lives in memory only. A change the file refuses (a full
// disk, a database another process holds) stays set in memory and pending, the latest for each key, and is
// tried again: on the next change, at Save() and Close(), and once a second from the frame loop. Pending
// changes go to the file together, in order, in one transaction: all of them or none.
#include <memory>
#include <string>

#include "engine/prefs/PrefsBackend.h"

namespace engine {

class PlayerPrefs {
public:
    PlayerPrefs() = delete;

    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Changes are already written through; this writes the pending ones and makes everything safe
    // against a power cut. False while the file still refuses some change.
    static bool Save();

    // Opens (creating folders as needed) the SQLite database at path and loads it; every change is then
    // committed to it at once. A file that cannot be read is moved aside to "<path>.broken-<n>" and a fresh
    // store started. False, leaving a fresh in-memory store, when no database can be used at the path.
    static bool OpenFile(const std::string& path);
    // Switches to a fresh, empty in-memory store (closing any file).
    static void UseMemory();
    // Tries the pending changes a last time and closes the file; the values stay readable, and later
    // changes are kept in memory only.
    static void Close();
    // Whether the file last closed still refused some changes, which are lost with the process. Cleared
    // when a store is opened or switched to memory.
    static bool LostChanges();
    // The open database's path, or empty when the store lives in memory.
    static std::string FilePath();
    // Keeps the values in the given backend from now on (closing any file), starting from values; name
    // stands for it in messages and in FilePath(). A null backend keeps them in memory only.
    static void UseBackend(std::unique_ptr<PrefsBackend> backend, PrefValues values, const std::string& name);

    // Records that belong together (a first run's install mark and what it marks): the changes made while
    // a batch is open are written together when the outermost batch ends, all or none. Refused, they stay
    // pending as any refused change does, still together. Save() inside a batch writes nothing.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // Ends the batch now; false when the file refused its changes. An inner batch only hands its
        // changes to the outer one.
        bool Commit();

    private:
        int epoch_ = 0;
        bool ended_ = false;
    };
};

}  // namespace engine
