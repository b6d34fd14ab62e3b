/*
 * Hands the component classes of the services to the engine's registry in one function, one
 * Register call per class. The calls pass no data to each other and the function keeps no state of
 * its own.
 */
#include "services/ServicesComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "services/ApplicationScene.h"
#include "services/CrossPromoView.h"
#include "services/FiveStarRate.h"
#include "services/GDPRButton.h"
#include "services/GDPRView.h"
#include "services/Gdpr.h"
#include "services/GdprInit.h"
#include "services/GdprItem.h"
#include "services/LoadView.h"
#include "services/ObjectPool.h"
#include "services/ResLoadView.h"
#include "services/SwitchButton.h"
#include "services/TopGdprTips.h"

// Register takes the class as a template argument and no name or object, so a further component
// needs both its header included above and its own line here.
void RegisterServicesComponents() {
    engine::ComponentRegistry::Register<Gdpr>();
    engine::ComponentRegistry::Register<GdprInit>();
    engine::ComponentRegistry::Register<GdprItem>();
    engine::ComponentRegistry::Register<SwitchButton>();
    engine::ComponentRegistry::Register<GDPRView>();
    engine::ComponentRegistry::Register<GDPRButton>();
    engine::ComponentRegistry::Register<TopGdprTips>();
    engine::ComponentRegistry::Register<FiveStarRate>();
    engine::ComponentRegistry::Register<CrossPromoView>();
    engine::ComponentRegistry::Register<ApplicationScene>();
    engine::ComponentRegistry::Register<LoadView>();
    engine::ComponentRegistry::Register<ResLoadView>();
    engine::ComponentRegistry::Register<ObjectPool>();
}
