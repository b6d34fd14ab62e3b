// The small text syntaxes inside a level's strings: positions, speeds, sounds, answers and bubbles.
#include "FuzzSupport.h"
#include "MiniFramework/LevelScriptText.h"

using MiniFramework::LevelScriptText;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    (void)LevelScriptText::ParsePosition(text, 0.0f);
    (void)LevelScriptText::ParseSpeed(text);
    // Key() is called only when a sound was read, as a refused text leaves nothing to dereference.
    if (auto sound = LevelScriptText::ParseSound(text)) (void)sound->Key();
    // Paths are built from the parsed answers, and below from the segments; an empty list runs no
    // body.
    for (const auto& answer : LevelScriptText::ParseAnswers(text)) (void)answer.PicturePath();
    for (const auto& segment : LevelScriptText::ParseBubble(text)) (void)segment.EmojiPath();
    return 0;
}
