/*
 * Registers component types one by one, then lets EventHandle add its own. Templates and scene
 * files can carry a type only once it is registered, so this has to run before the first of them
 * is built. A new component class needs both its include and its line here.
 */
#include "MiniFramework/MiniFrameworkComponents.h"

#include "MiniFramework/ActionMap.h"
#include "MiniFramework/AniEvent.h"
#include "MiniFramework/BlackView.h"
#include "MiniFramework/CameraController.h"
#include "MiniFramework/EventAction.h"
#include "MiniFramework/EventHandle.h"
#include "MiniFramework/GameLoad.h"
#include "MiniFramework/Map.h"
#include "MiniFramework/MainView.h"
#include "MiniFramework/MapCamera.h"
#include "MiniFramework/MaskView.h"
#include "MiniFramework/MessageBox.h"
#include "MiniFramework/RenderTexManager.h"
#include "MiniFramework/Role.h"
#include "MiniFramework/Roll.h"
#include "MiniFramework/SelectItem.h"
#include "MiniFramework/TalkView.h"
#include "MiniFramework/TextLayer.h"
#include "MiniFramework/TipBox.h"
#include "engine/resources/ComponentRegistry.h"

void RegisterMiniFrameworkComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<MessageBox>();
    // ShowMask gives up when the object made from its template has no MaskView, so the flash
    // depends on this entry.
    ComponentRegistry::Register<MaskView>();
    ComponentRegistry::Register<TipBox>();
    ComponentRegistry::Register<BlackView>();
    ComponentRegistry::Register<TextLayer>();
    ComponentRegistry::Register<Roll>();
    ComponentRegistry::Register<AniEvent>();
    // This function is global, so the types that live in the MiniFramework namespace need the
    // prefix; the others are global too.
    ComponentRegistry::Register<MiniFramework::RenderTexManager>();
    ComponentRegistry::Register<MiniFramework::CameraController>();
    ComponentRegistry::Register<MapCamera>();
    ComponentRegistry::Register<TalkView>();
    ComponentRegistry::Register<MiniFramework::Role>();
    ComponentRegistry::Register<MiniFramework::EventAction>();
    ComponentRegistry::Register<MainView>();
    ComponentRegistry::Register<SelectItem>();
    ComponentRegistry::Register<ActionMap>();
    ComponentRegistry::Register<Map>();
    ComponentRegistry::Register<GameLoad>();
    // The adapter types are listed inside EventHandle, so a new adapter belongs there and not in
    // the list above.
    EventHandle::RegisterComponents();
}
