#include "engine/tween/TweenManager.h"

namespace engine {

void TweenManager::Tick() {}
void TweenManager::Reset() {}

}  // namespace engine
