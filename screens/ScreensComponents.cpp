#include "screens/ScreensComponents.h"

#include "engine/resources/ComponentRegistry.h"

void RegisterScreensComponents() {
    using engine::ComponentRegistry;
}
