/*
 * Each test gets a freshly initialised engine and game, which it drives by stepping frames of kDt
 * instead of waiting on the clock. SetUp clears the game's statics and attaches three recorders: a
 * log capture, bus handlers that append to messages_, and a frame hook that fills bubbleTexts_.
 * The waiting and tapping helpers advance the game, and the query methods read what was recorded
 * since SetUp. ScriptNative is an optional step after SetUp for tests that need native replies.
 * TearDown detaches the hook before it shuts the engine down.
 */
#include "game/GameFixture.h"

#include <algorithm>

#include "MiniFramework/ActionMap.h"
#include "MiniFramework/GameLoad.h"
#include "MiniFramework/MainView.h"
#include "MiniFramework/Map.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/TalkView.h"
#include "MiniFramework/UIManager.h"
#include "app/GameSetup.h"
#include "data/UserData.h"
#include "data/Voice.h"
#include "engine/core/AutomationScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/net/Network.h"
#include "engine/platform/DesktopPanels.h"
#include "engine/platform/NativePlatform.h"
#include "engine/platform/NativeReplies.h"
#include "native/VQSound2D.h"
#include "native/ZRNative.h"
#include "screens/DressSceneController.h"
#include "services/AdsManager.h"
#include "services/PellwickHelper.h"

namespace gametest {

using MiniFramework::GllobalDelegate;
using MiniFramework::MsgHandle;

namespace {

// Hands the native replies to the bridge, as the application root object does.
class NativeReplyReceiver : public engine::MonoBehaviour {
public:
    void Awake() override {
        RegisterMessage(engine::NativeReplies::kMethod,
                        [](const std::string& arg) { ARDEO::ZRNative::Instance().Native_Callback(arg); });
    }
};

}  // namespace

// Tests in one process share these statics, so both SetUp and TearDown call this: no test starts
// from, or leaves behind, another's state. A new game class that keeps static state needs its
// reset added here.
void GameTest::ResetGameStatics() {
    ActionMap::ResetStatics();
    Map::ResetStatics();
    GameLoad::isSHowGdprTip = false;
    UserData::Release();
    Voice::ResetStatics();
    VQSound2D::ResetStatics();
    ARDEO::ZRNative::ResetInstance();
    AdsManager::ResetStatics();
    PellwickHelper::ResetStatics();
    DressSceneController::ResetStatics();
}

void GameTest::SetUp() {
    // The shipped assets (the engine's default folder), the store in memory, the phone's default screen.
    engine::EngineOptions options;
    options.memoryPrefs = true;
    engine::Engine::Init(options);
    // Created before SetUpGame, so errors logged while the game is being set up count in
    // LoggedErrors() too.
    log_ = std::make_unique<engine::LogCapture>();
    ResetGameStatics();
    // The new bus must be in place before the handlers below are added, since they go to whichever
    // instance is current.
    MsgHandle::SetInstance(std::make_shared<MsgHandle>());
    SetUpGame();
    // As the boot does before any scene's base asks for the banner (which quits an unstarted bridge).
    ARDEO::ZRNative::Instance().Start();

    MsgHandle& bus = MsgHandle::Instance();
    for (Define::Msg msg : {Define::Msg::LEVEL_END, Define::Msg::SELECT_ERROR, Define::Msg::RESET_MARK})
        bus.Add(msg, GllobalDelegate<>(this, [this, msg] { messages_.push_back({msg, {}}); }));
    // SHOW_ACTION is subscribed apart from the others because its handler takes the answers as an
    // argument.
    bus.Add(Define::Msg::SHOW_ACTION,
            GllobalDelegate<std::vector<std::string>>(this, [this](std::vector<std::string> answers) {
                messages_.push_back({Define::Msg::SHOW_ACTION, std::move(answers)});
            }));
    // At the start of every frame, whatever stepped it: what the last frame left in the bubble.
    bubbleHook_ = engine::Engine::AddFrameHook(engine::FramePhase::Input, [this] { WatchBubble(); });
}

// The hook and the bus handlers capture this fixture, so both are let go here, before the fixture
// is destroyed. The log capture goes last and still covers the shutdown.
void GameTest::TearDown() {
    engine::Engine::RemoveFrameHook(bubbleHook_);
    engine::Engine::Shutdown();
    engine::Network::Reset();
    native_ = nullptr;
    MsgHandle::SetInstance(nullptr);
    ResetGameStatics();
    log_.reset();
}

void GameTest::WatchBubble() {
    TalkView* bubble = UIManager::GetWindow<TalkView>();
    if (!bubble || !bubble->gameObject()->ActiveInHierarchy()) return;
    engine::Text* text = bubble->tip.Get();
    if (!text || !text->gameObject()->ActiveInHierarchy() || text->text().empty()) return;
    // Compares with the last entry only: A, A, B, A over four frames is recorded as A, B, A.
    if (bubbleTexts_.empty() || bubbleTexts_.back() != text->text()) bubbleTexts_.push_back(text->text());
}

bool GameTest::LoadScene(const std::string& name) {
    engine::SceneManager::LoadScene(name);
    Frames(1);
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    return active && active->Name() == name;
}

void GameTest::Frames(int n) {
    engine::Engine::RunFrames(n, kDt);
}

// At 1/30 s a step, Seconds(1.2f) comes to about 36 frames.
void GameTest::Seconds(float s) {
    engine::Engine::RunFor(s, kDt);
}

bool GameTest::RunUntil(const std::function<bool()>& pred, float maxSeconds) {
    return engine::Engine::RunUntil(pred, maxSeconds, kDt);
}

bool GameTest::Tap(const std::string& path) {
    engine::AutomationScript script;
    script.frameDelta = kDt;
    tapError_.clear();
    if (script.Load("tap " + path, "tap") && script.Run()) return true;
    tapError_ = script.Error();
    return false;
}

// The count runs from SetUp, not from this call, so a test asks for 1, then 2; asking for 1 again
// is already satisfied.
bool GameTest::ReachChoice(int n, float maxSeconds) {
    return RunUntil([this, n] { return Count(Define::Msg::SHOW_ACTION) >= n; }, maxSeconds);
}

// The wait's result is not used: after 10 s of game time the tap is tried even if the advert is
// still up.
bool GameTest::TapAnswer(int i) {
    // An advert the desktop stand-in shows covers the answers until it ends, as a player sees it.
    RunUntil([] { return !engine::GameObject::Find(engine::DesktopPanels::kAdvertName); }, 10);
    return Tap("UiRoot/MainView(Clone)/Actions/" + std::to_string(i));
}

engine::ScriptedNativeLibrary& GameTest::ScriptNative() {
    if (native_) return *native_;
    auto library = std::make_unique<engine::ScriptedNativeLibrary>();
    // The platform takes ownership on the next line; native_ only borrows the library, and being
    // non-null makes later calls return the same one.
    native_ = library.get();
    engine::NativePlatform::Set(std::move(library));
    engine::Network::SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::GameObject* receiver = engine::GameObject::New(engine::NativeReplies::kReceiver);
    receiver->AddComponent<NativeReplyReceiver>();
    engine::Object::DontDestroyOnLoad(receiver);
    engine::GameObject* ads = engine::GameObject::New("Ads");
    ads->AddComponent<AdsManager>();
    engine::Object::DontDestroyOnLoad(ads);
    return *native_;
}

int GameTest::Count(Define::Msg msg) const {
    return static_cast<int>(std::count_if(messages_.begin(), messages_.end(),
                                          [msg](const BusMessage& m) { return m.msg == msg; }));
}

std::vector<std::string> GameTest::LoggedErrors() const {
    std::vector<std::string> errors;
    for (const engine::LogEntry& entry : log_->Entries())
        if (entry.type == engine::LogType::Error) errors.push_back(entry.message);
    return errors;
}

// An empty result does not mean that nothing was logged, as two kinds of missing-asset error are
// dropped; LoggedErrors() has them all.
std::string GameTest::ErrorText() const {
    std::string text;
    for (const std::string& e : LoggedErrors())
        if (e.find("there is no resource") == std::string::npos &&
            e.find("no asset of the field's type") == std::string::npos)
            text += e + "\n";
    return text;
}

}  // namespace gametest
