// The preference store's file: the bytes opened as the store's database, its rows read back as
// typed values, and a change written and saved. A file that does not read is moved aside and a
// fresh store started; either way the store must work afterwards.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/prefs/PlayerPrefs.h"

namespace fs = std::filesystem;

namespace {
fs::path g_root;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    std::string pattern = (fs::temp_directory_path() / "snoopwell-prefs-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    g_root = pattern;
    // Each input ends with the store back in memory, so only the folder is left to remove.
    std::atexit([] {
        std::error_code error;
        fs::remove_all(g_root, error);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::PlayerPrefs;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(g_root, error)) fs::remove_all(entry.path(), error);
    const fs::path file = g_root / "prefs.db";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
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
