// The preference store's file: the bytes opened as the store's database, its rows read back as
// typed values, and a change written and saved. A file that does not read is moved aside and a
// fresh store started; either way the store must work afterwards.
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "engine/prefs/PlayerPrefs.h"

namespace fs = std::filesystem;

namespace {
fs::path g_root;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    // Each input ends with the store back in memory, so only the folder is left to remove.
    g_root = fuzz::TempFolder("snoopwell-prefs-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::PlayerPrefs;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(g_root, error)) fs::remove_all(entry.path(), error);
    const fs::path file = g_root / "prefs.db";
    fuzz::WriteFile(file, data, size);
    if (PlayerPrefs::OpenFile(file.string())) {
        // Keys the game stores, of each type, and keys the file may hold under another type.
        for (const char* key : {"coin", "YKJsonName", "rmtcfg_inited", "a", ""}) {
            (void)PlayerPrefs::HasKey(key);
            (void)PlayerPrefs::GetInt(key, -1);
            (void)PlayerPrefs::GetFloat(key, -1.0f);
            (void)PlayerPrefs::GetString(key, "none");
        }
        PlayerPrefs::SetString("fuzz", "written");
        PlayerPrefs::SetInt("coin", 7);
        (void)PlayerPrefs::Save();
        if (PlayerPrefs::GetString("fuzz") != "written" || PlayerPrefs::GetInt("coin") != 7) __builtin_trap();
    }
    PlayerPrefs::UseMemory();
    return 0;
}
