/*
 * Runs the boot once, from the wake-up hook of the first root, and then reacts to named messages,
 * timers and pauses. SuperOnAwake registers the message handlers, lets Initialize set up the
 * services, and only then creates the loading screen and the consent check. The game can be
 * started from here by two paths: the GDPRStartGame message, or OnLoadingFinished when the
 * tracking client has not been started.
 */
#include "services/ApplicationScene.h"

#include "MiniFramework/API.h"
#include "data/Common.h"
#include "data/UserData.h"
#include "data/Voice.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/NativePlatform.h"
#include "native/VQSound2D.h"
#include "native/ZRNative.h"
#include "services/AdjustEventHelper.h"
#include "services/AdsManager.h"
#include "services/CrossPromoView.h"
#include "services/FacebookEventHelper.h"
#include "services/GdprInit.h"
#include "services/IapManager.h"
#include "services/LoadView.h"
#include "services/ObjectPool.h"
#include "services/PellwickHelper.h"
#include "services/PellwickSetting.h"

using engine::Debug;

void ApplicationScene::SuperOnAwake() {
    // Set before the base class wakes, so whatever it logs there is already silenced.
    if (!keepEngineLog) Debug::SetLogEnabled(false);
    VQApplication::SuperOnAwake();
    // A second root (a reload of the first scene) removes itself and must not boot again.
    if (AppInstance() != this) return;
    RegisterMessage("GDPRStartGame", [this](const std::string&) { GDPRStartGame(); });
    RegisterMessage("LoginTimeToInstall", [this](const std::string&) { LoginTimeToInstall(); });
    RegisterMessage("CheckIap", [this](const std::string&) { StartCoroutine(CheckIap()); });

    Initialize();
    gameObject()->AddComponent<AdsManager>();
    // The same call can also come through the message above, so it may run more than once in a
    // session.
    Invoke([this] { LoginTimeToInstall(); }, LoginTimeToInstallDelay);
    LoadView::Create(&ApplicationScene::OnLoadingFinished);

    engine::GameObject* pool = engine::GameObject::New(ObjectPoolName);
    ObjectPool* component = pool->AddComponent<ObjectPool>();
    // The pool object is its own freeNode. As it outlives scene loads, whatever is parented under
    // it does too.
    if (component) component->freeNode = pool->transform();
    engine::Object::DontDestroyOnLoad(pool);

    GdprInit::Create();
}

void ApplicationScene::Initialize() {
    engine::Application::SetTargetFrameRate(30);
    VQSound2D::isLoadFromResources = true;
    // The bridge is started first because later steps here ask it for the channel name.
    ARDEO::ZRNative& bridge = ARDEO::ZRNative::Instance();
    bridge.Start();
    // Nothing waits for the sign-in; its result is only logged, so a refusal does not hold up the
    // boot.
    engine::NativePlatform::Games().Authenticate([](bool success, const std::string&) {
        Debug::Log(std::string("*** Authenticate: success = ") + (success ? "True" : "False"));
    });

    // The tracking ids and keys are settings of the build, never written here.
    const bool varrow = Common::IsVarrowVersion();
    // One flag picks both values, so the id and the key belong to the same edition.
    const PellwickSetting* setting = PellwickSetting::Instance();
    PellwickHelper::Init(setting->AppIdFor(varrow), setting->AppKeyFor(varrow));

    // This build configures no attribution token.
    AdjustEventHelper::Init("", "");
    // This only makes the helper. Its SDK setup waits in a routine of its own, so the boot goes on
    // at once.
    FacebookEventHelper::Init();
    IapManager::Init(IapManager::SDKType::Adjust);
    bridge.SetArdeoNativeAndroidVersion(2);

    // The two named channels get the holder without an edition check; for example "TOUTIAO" stops
    // here, while "GOOGLE_PLAY" gets it through the second branch. Elsewhere no holder is made.
    if (bridge.GetChannelName() == "TOUTIAO" || bridge.GetChannelName() == "CHUANYIN") {
        CrossPromoView::Init();
    } else if (Common::IsVarrowVersion()) {
        Debug::Log("Init Cross Promo From ApplicationScene.");
        CrossPromoView::Init();
    }
}

void ApplicationScene::LoginTimeToInstall() {
    UserData::LoginTimeToInstall();
}

void ApplicationScene::GDPRStartGame() {
    // A late or repeated message must not start the game over a running home scene. With no active
    // scene the game is started.
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    if (active && active->Name() == HomeSceneName) return;
    MiniFramework::API::StartGame();
}

// Each message starts its own routine, so two quick messages give two checks, each one second
// after its message.
engine::Routine ApplicationScene::CheckIap() {
    co_await engine::WaitForSeconds{CheckIapDelay};
    UserData::Single().CheckIap();
}

void ApplicationScene::OnLoadingFinished() {
    // Music starts in either case. With consent checked, openState at CLOSE and inited false, the
    // game starts here; if inited is true, only the music does.
    Voice::PlayNewBgMusic(BackgroundMusic);
    // The tracking client's start loads the first game scene before the screen can finish; starting
    // the game again here would load it twice.
    if (GdprInit::GDPRChecked && GdprInit::openState == GdprInit::GDPR_STATE::CLOSE &&
        !PellwickHelper::inited)
        MiniFramework::API::StartGame();
}

void ApplicationScene::OnApplicationPause(bool paused) {
    // A duplicate root can still receive pause changes, and would report the same return twice.
    if (AppInstance() != this) return;
    if (!paused) FacebookEventHelper::TrackAppActivateEvent();
}
