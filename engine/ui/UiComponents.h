#pragma once
// Registers every UI component type (and the rect transform) by name, for templates and scene files.

namespace engine {

// Registering again is harmless.
void RegisterUiComponents();

}  // namespace engine
