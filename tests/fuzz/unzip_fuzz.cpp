// Unzip: the bytes written as an archive and extracted into a fresh folder with low caps. Nothing may
// land outside that folder, and nothing past the caps may stay written.
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "base/ZipHelper.h"

namespace fs = std::filesystem;

namespace {

fs::path g_root;

uint64_t TreeBytes(const fs::path& dir, uint64_t& files) {
    uint64_t total = 0;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(dir, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        ++files;
        if (it->is_regular_file(error)) total += it->file_size(error);
    }
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    g_root = fuzz::TempFolder("snoopwell-unzip-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The destination sits two steps down, so an entry that climbs out shows up beside it.
    const fs::path archive = g_root / "in.zip";
    const fs::path dest = g_root / "out" / "dest";
    std::error_code error;
    fs::remove_all(g_root / "out", error);
    fs::create_directories(dest, error);
    fuzz::WriteFile(archive, data, size);
    ZipHelper::UnzipLimits limits;
    limits.maxEntryBytes = 1 << 20;
    limits.maxTotalBytes = 2 << 20;
    limits.maxEntries = 64;
    (void)ZipHelper::UnzipFile(archive.string(), dest.string(), limits);
    // Only the destination may be under out/.
    for (const auto& entry : fs::directory_iterator(g_root / "out", error))
        if (entry.path().filename() != "dest") __builtin_trap();
    uint64_t files = 0;
    const uint64_t written = TreeBytes(dest, files);
    if (written > limits.maxTotalBytes) __builtin_trap();
    return 0;
}
