/*
 * Makes four component types known to the registry, one call each: the two localising components,
 * the holder they read from and the scene base.
 */
#include "data/GameDataComponents.h"

#include "data/LocalizatioImg.h"
#include "data/LocalizatioTex.h"
#include "data/PBase.h"
#include "data/Persistence.h"
#include "engine/resources/ComponentRegistry.h"

void RegisterGameDataComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<LocalizatioTex>();
    ComponentRegistry::Register<LocalizatioImg>();
    ComponentRegistry::Register<Persistence>();
    ComponentRegistry::Register<PBase>();
}
