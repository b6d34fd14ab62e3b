// The automation script reader, and the number forms it shares with the command line. A script is
// only loaded here, never run.
#include <string>

#include "FuzzSupport.h"
#include "engine/core/AutomationScript.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzz::Text(data, size));
    {
        engine::AutomationScript script;
        if (script.Load(text, "fuzz")) {
            if (auto screen = script.ScreenSize())
                if (screen->first < 1 || screen->second < 1 ||
                    screen->first > engine::AutomationScript::kMaxScreenSide ||
                    screen->second > engine::AutomationScript::kMaxScreenSide)
                    __builtin_trap();
        } else if (script.Error().empty()) {
            __builtin_trap();  // a refused script always says why
        }
    }
    float seconds = 0;
    if (engine::AutomationScript::ParseSeconds(text, seconds) &&
        !(seconds >= 0 && seconds <= engine::AutomationScript::kMaxSeconds))
        __builtin_trap();
    int width = 0, height = 0;
    if (engine::AutomationScript::ParseScreenSize(text, width, height) &&
        (width < 1 || height < 1 || width > engine::AutomationScript::kMaxScreenSide ||
         height > engine::AutomationScript::kMaxScreenSide))
        __builtin_trap();
    return 0;
}
