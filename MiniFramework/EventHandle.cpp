/*
 * Vets the element an event is bound to and registers the adapter kinds. RegistEvent passes
 * through CheckTarget before finding or adding an adapter, so a rejected element gets none.
 */
#include "MiniFramework/EventHandle.h"

#include "engine/core/Debug.h"
#include "engine/resources/ComponentRegistry.h"

bool EventHandle::CheckTarget(const engine::Transform* trs) {
    // An object already being destroyed is refused like a null one.
    if (trs && trs->gameObject() && !trs->gameObject()->IsDestroying()) return true;
    engine::Debug::LogError("EventHandle.RegistEvent needs a live element");
    return false;
}

void EventHandle::RegisterComponents() {
    using engine::ComponentRegistry;
    // A new adapter kind needs its own line here as well.
    ComponentRegistry::Register<Click>();
    ComponentRegistry::Register<Up>();
    ComponentRegistry::Register<Down>();
    ComponentRegistry::Register<Exit>();
    ComponentRegistry::Register<Submit>();
    ComponentRegistry::Register<Select>();
    ComponentRegistry::Register<Deselect>();
    ComponentRegistry::Register<PointerDown>();
    ComponentRegistry::Register<PointerUp>();
    ComponentRegistry::Register<Drag>();
    ComponentRegistry::Register<BeginDrag>();
    ComponentRegistry::Register<EndDrag>();
    ComponentRegistry::Register<Hover>();
}
