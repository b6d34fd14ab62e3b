// The levels document and each level in it, and a single level's text (the editor's test play).
#include "FuzzSupport.h"
#include "MiniFramework/LevelScript.h"

using MiniFramework::LevelScript;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    LevelScript::LevelTable levels = LevelScript::ReadLevels(text);
    for (const auto& [key, source] : levels) {
        auto level = LevelScript::ReadLevel(source);
        // What was read writes back, as the editor does.
        if (level) (void)LevelScript::WriteNodeList(level->enties);
    }
    (void)LevelScript::ReadLevel(text);
    return 0;
}
