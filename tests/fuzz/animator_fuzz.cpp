// Animator controllers, as the resource loader reads NAME.controller.json.
#include <string>

#include "FuzzSupport.h"
#include "engine/world/Animator.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzz::Text(data, size));
    // A refused text gives a false controller and skips the loop. Otherwise clips are looked up by
    // the names the input gave them; results are dropped, since only a crash matters.
    if (auto controller = engine::AnimatorController::Parse(text, "fuzz"))
        for (const auto& clip : controller->animationClips) (void)controller->FindClip(clip.name);
    return 0;
}
