#include "FuzzSupport.h"

#include <cstdlib>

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

}  // namespace fuzz
