/*
 * Fills the component registry module by module, then defines tags and hands the engine its scene
 * list, so this has to run before the first scene is loaded.
 */
#include "app/GameSetup.h"

#include "MiniFramework/MiniFrameworkComponents.h"
#include "base/BaseComponents.h"
#include "data/GameDataComponents.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "native/NativeComponents.h"
#include "screens/ScreensComponents.h"
#include "services/ServicesComponents.h"

const std::vector<std::string>& GameScenes() {
    // The order matters: main boots into the first entry and checks a requested scene name against
    // this list.
    static const std::vector<std::string> scenes = {"Launch", "GameScene", "DressScene", "GDPR"};
    return scenes;
}

void SetUpGame() {
    RegisterBaseComponents();
    RegisterGameDataComponents();
    RegisterMiniFrameworkComponents();
    RegisterScreensComponents();
    RegisterNativeComponents();
    RegisterServicesComponents();
    // Tags the templates and the level scenes use.
    for (const char* tag : {"MessageBox", "SceneRoot"}) engine::Tags::Add(tag);
    engine::SceneManager::SetBuildScenes(GameScenes());
}
