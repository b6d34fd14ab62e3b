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
#include "engine/core/SceneManager.h"
#include "native/VQSound2D.h"
#include "native/ZRNative.h"

namespace gametest {

using MiniFramework::GllobalDelegate;
using MiniFramework::MsgHandle;

void GameTest::ResetGameStatics() {
    ActionMap::ResetStatics();
    Map::ResetStatics();
    MainView::ResetStatics();
    GameLoad::isSHowGdprTip = false;
    UserData::Release();
    Voice::ResetStatics();
    VQSound2D::ResetStatics();
    ARDEO::ZRNative::ResetInstance();
}

void GameTest::SetUp() {
    // The shipped assets (the engine's default folder), the store in memory, the phone's default screen.
    engine::EngineOptions options;
    options.memoryPrefs = true;
    engine::Engine::Init(options);
    log_ = std::make_unique<engine::LogCapture>();
    ResetGameStatics();
    MsgHandle::SetInstance(std::make_shared<MsgHandle>());
    SetUpGame();

    MsgHandle& bus = MsgHandle::Instance();
    for (Define::Msg msg : {Define::Msg::LEVEL_END, Define::Msg::SELECT_ERROR})
        bus.Add(msg, GllobalDelegate<>(this, [this, msg] { messages_.push_back({msg, {}}); }));
    bus.Add(Define::Msg::SHOW_ACTION,
            GllobalDelegate<std::vector<std::string>>(this, [this](std::vector<std::string> answers) {
                messages_.push_back({Define::Msg::SHOW_ACTION, std::move(answers)});
            }));
    // At the start of every frame, whatever stepped it: what the last frame left in the bubble.
    bubbleHook_ = engine::Engine::AddFrameHook(engine::FramePhase::Input, [this] { WatchBubble(); });
}

void GameTest::TearDown() {
    engine::Engine::RemoveFrameHook(bubbleHook_);
    engine::Engine::Shutdown();
    MsgHandle::SetInstance(nullptr);
    ResetGameStatics();
    log_.reset();
}

void GameTest::WatchBubble() {
    TalkView* bubble = UIManager::GetWindow<TalkView>();
    if (!bubble || !bubble->gameObject()->ActiveInHierarchy()) return;
    engine::Text* text = bubble->tip.Get();
    if (!text || !text->gameObject()->ActiveInHierarchy() || text->text().empty()) return;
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

}  // namespace gametest
