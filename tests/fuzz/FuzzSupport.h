#pragma once
// What the fuzz targets share: the input as text or bytes, and a quiet engine for the parsers that
// need one running (resources, templates, the preference store).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}
inline std::span<const uint8_t> Bytes(const uint8_t* data, size_t size) {
    return {data, size};
}

// The game's log off (SNOOPWELL_FUZZ_LOG=1 keeps it): millions of logged errors only slow a run.
void Quiet();
// Starts the engine once for the whole run (prefs in memory, headless), quiet.
void StartEngine();

// A fresh folder for the run's files under the temporary folder, removed with all it holds at exit; the
// run stops when it cannot be made.
std::filesystem::path TempFolder(const std::string& prefix);
// The input written as the whole of a file.
void WriteFile(const std::filesystem::path& file, const uint8_t* data, size_t size);

}  // namespace fuzz
