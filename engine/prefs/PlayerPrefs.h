#pragma once
// The key-value preference store. Values are typed: a key read as another type gives the default.
// Until OpenFile or UseMemory is called the store lives in memory only. A change the file refuses (a full
// disk, a database another process holds) stays set in memory and pending, the latest for each key, and is
// tried again in order: on the next change, at Save() and Close(), and once a second from the frame loop.
#include <string>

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
    // The open database's path, or empty when the store lives in memory.
    static std::string FilePath();
};

}  // namespace engine
