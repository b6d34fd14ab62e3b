#pragma once
// The first scene's root component: the application root object with the whole boot. From its creation
// hook it configures the engine, starts the native bridge and every outside service, adds the advert
// manager, shows the loading screen, makes the object pool and starts the consent check. The tracking
// client's start then loads the first game scene. Focus changes are handled by the root (reminders).
#include <string>

#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "native/VQApplication.h"

class ApplicationScene : public VQApplication {
    ENGINE_COMPONENT(ApplicationScene)
public:
    static constexpr float LoginTimeToInstallDelay = 5;
    static constexpr float CheckIapDelay = 1;
    static constexpr const char* ObjectPoolName = "ObjectPool";
    static constexpr const char* BackgroundMusic = "BGM:bg";
    static constexpr const char* HomeSceneName = "DressScene";

    // A development run keeps the engine's log, which a normal run switches off at boot (tests and
    // scripted runs read it).
    static inline bool keepEngineLog = false;

    // Frame rate, sounds, the native bridge, sign-in and the outside services.
    void Initialize();
    void LoginTimeToInstall();
    // The native side's way to start the game; nothing on the home scene.
    void GDPRStartGame();
    engine::Routine CheckIap();
    // The loading screen's finish: the music, and the game when nothing has started it yet.
    static void OnLoadingFinished();

    void OnApplicationPause(bool paused) override;

protected:
    void SuperOnAwake() override;
};
