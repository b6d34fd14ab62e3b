#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace fuzz {

// SNOOPWELL_FUZZ_LOG=1 keeps the log on, to read what a single input was refused for.
void Quiet() {
    const char* keep = std::getenv("SNOOPWELL_FUZZ_LOG");
    engine::Debug::SetLogEnabled(keep != nullptr && std::string_view(keep) == "1");
}

void StartEngine() {
    if (engine::Engine::IsInitialized()) return;
    engine::EngineOptions options;
    options.memoryPrefs = true;
    options.headless = true;
    engine::Engine::Init(options);
    // Init may set the log up again; the run stays quiet either way.
    Quiet();
}

std::filesystem::path TempFolder(const std::string& prefix) {
    // Never destroyed, so the exit handler can still read it.
    static auto* made = new std::vector<std::filesystem::path>();
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) std::abort();
    if (made->empty())
        std::atexit([] {
            std::error_code error;
            for (const auto& folder : *made) std::filesystem::remove_all(folder, error);
        });
    made->push_back(pattern);
    return made->back();
}

void WriteFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace fuzz
