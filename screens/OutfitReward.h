#pragma once
// What the outfit reward popups share: the outfit row they are opened with and the turning glow behind
// it (the win screens turn theirs the same way).
#include "MiniFramework/BaseView.h"

class DressUpItemTemplate;

namespace engine {
class Transform;
}

namespace outfitreward {

// args[0] as an outfit row (const or not), or null.
const DressUpItemTemplate* RowOf(const ViewArgs& args);
// A full turn about z every `seconds`, linear, for ever; nothing without a glow.
void SpinGlow(engine::Transform* glow, float seconds);

}  // namespace outfitreward
