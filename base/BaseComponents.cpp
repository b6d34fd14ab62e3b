/*
 * Puts the two base components into the registry, which has to happen before a template carrying
 * them is built.
 */
#include "base/BaseComponents.h"

#include "base/EventTriggerListener.h"
#include "base/FloatingGraphic.h"
#include "engine/resources/ComponentRegistry.h"

void RegisterBaseComponents() {
    engine::ComponentRegistry::Register<ARDEO::MODULE::FloatingGraphic>();
    engine::ComponentRegistry::Register<ARDEO::MODULE::EventTriggerListener>();
}
