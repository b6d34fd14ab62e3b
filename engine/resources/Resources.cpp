#include "engine/resources/Resources.h"

namespace engine {

void Resources::Configure(const std::string&) {}
void Resources::Reset() {}

}  // namespace engine
