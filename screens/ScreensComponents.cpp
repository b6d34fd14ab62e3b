#include "screens/ScreensComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "screens/GoldView.h"
#include "screens/Widget/Effect.h"

void RegisterScreensComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<GoldView>();
    ComponentRegistry::Register<Widget::Effect>();
}
