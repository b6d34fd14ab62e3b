/*
 * Makes the application root and the sound manager creatable by the component registry.
 */
#include "native/NativeComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "native/VQApplication.h"
#include "native/VQSound2D.h"

void RegisterNativeComponents() {
    engine::ComponentRegistry::Register<VQApplication>();
    engine::ComponentRegistry::Register<VQSound2D>();
}
