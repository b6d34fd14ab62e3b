/*
 * Runs the fail screen as a timed sequence that the player can cut short. Init swaps the music for
 * the fail sound and starts the wait; when it ends, AfterWait chooses between the revive offer, a
 * replay and a return to the dress scene. The reset button goes through OnRestart instead. Both
 * replays call NewAttempt before loading the room, so the start is reported and the camera reset
 * first. Close undoes what Init began: it stops the sound and the wait and brings the music back.
 */
#include "screens/GameOverView.h"

#include <string>

#include "MiniFramework/API.h"
#include "MiniFramework/ActionMap.h"
#include "MiniFramework/CameraController.h"
#include "MiniFramework/EventHandle.h"
#include "MiniFramework/MainView.h"
#include "MiniFramework/Map.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/StaticUtils.h"
#include "MiniFramework/UIManager.h"
#include "data/Common.h"
#include "data/CooldownManager.h"
#include "data/Define.h"
#include "data/LocalizatioTex.h"
#include "data/UserData.h"
#include "data/Voice.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "screens/RelifeView.h"
#include "services/AdsManager.h"

namespace {

bool StaminaRuleOn() {
    return UserData::stamina_cooldown == 1;
}

// Asks for nothing unless IsCheckIns() is true; ActionMap::IsInBranch then decides between the
// side-story and the story form of the request.
void AskInterstitial(AdsManager::EInserType type) {
    if (!UserData::Single().IsCheckIns()) return;
    if (ActionMap::IsInBranch)
        AdsManager::ShowInterstitialBranchAds(type);
    else
        AdsManager::ShowInterstitialAds(type);
}

}  // namespace

void GameOverView::Awake() {
    engine::Transform* reset = transform()->Find("btns/Reset");
    if (reset)
        EventHandle::RegistEvent<EventHandle::Click>(reset,
                                                     [this](engine::GameObject* go) { OnRestart(go); });
    else
        engine::Debug::LogError("GameOverView: no child btns/Reset");
    StaminaNode = transform()->Find("StaminaNode");
    if (!StaminaNode) {
        engine::Debug::LogError("GameOverView: no child StaminaNode");
        // Leaving here keeps StaminaTxt empty, which Init checks before it writes the count.
        return;
    }
    if (engine::Transform* content = StaminaNode->Find("Content"))
        StaminaTxt = content->gameObject()->GetComponent<engine::Text>();
    if (!StaminaTxt) engine::Debug::LogError("GameOverView: no text StaminaNode/Content");
    StaminaNode->gameObject()->SetActive(StaminaRuleOn());
}

void GameOverView::Init(const ViewArgs& args) {
    BaseView::Init(args);
    if (StaminaRuleOn() && StaminaTxt) {
        std::string text = Common::GetString("10061");
        const std::string count = std::to_string(CooldownManager::CurrentStaminaCount);
        // Replaces the first {0} only, 3 being the length of that marker: with 4 stamina left,
        // "x{0}" becomes "x4". A text without the marker is shown unchanged.
        if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, count);
        LocalizatioTex::SetTex(StaminaTxt.Get(), text);
    }
    Voice::StopBackMusic();
    Common::PlaySoundEffect(kFailSound);
    // A second Init on the same view must drop the earlier wait, or AfterWait would run twice.
    StopCoroutine(wait);
    wait = StaticUtils::DelayToDo(this, kWaitSeconds, [this] { AfterWait(); });
}

// ChooseId() of 2 or more opens the revive window and ends there, with no ad request and no new
// attempt. Below 2 the order matters: the stamina check comes before NewAttempt, so a player sent
// to the dress scene for lack of stamina is not reported as starting the level again.
void GameOverView::AfterWait() {
    UserData& user = UserData::Single();
    if (user.ChooseId() >= 2) {
        UIManager::OpenWindow<RelifeView>();
        UIManager::CloseWindow<GameOverView>(true);
        return;
    }
    // The first choice failed: there is nothing to revive to, so the level starts again.
    UIManager::CloseAllWindows(false);
    AskInterstitial(AdsManager::EInserType::LevelFail);
    if (StaminaRuleOn() && CooldownManager::CheckStaminaEmpty()) {
        // Set before the scene is loaded, so the flag is already up when the dress scene starts.
        CooldownManager::NeedShowSupplementTip = true;
        MiniFramework::API::LoadScene(MiniFramework::API::Scene::DRESSSCENE);
        return;
    }
    NewAttempt();
    if (Map* map = Map::Ins.Get())
        map->LoadRoom(Map::currRoomId, true);
    else
        engine::Debug::LogError("GameOverView: no level to restart");
}

void GameOverView::Close() {
    Common::StopSoundEffect(kFailSound);
    Voice::PlayBgMusic();
    StopCoroutine(wait);
    wait = {};
    BaseView::Close();
}

void GameOverView::OnDestroy() {
    BaseView::OnDestroy();
}

void GameOverView::OnRestart(engine::GameObject*) {
    // The level that failed, side-story levels included: sending a player back to the game's first
    // level would also make it their current level. It starts as a new attempt, from its first choice
    // and with the camera at its start, as the automatic restart does; otherwise the old answer count
    // would offer a revive for a wrong first answer.
    NewAttempt();
    Reload(Map::currRoomId);
}

// Announces the restart on the bus, then reports it with a choice count of 0 in the form that fits
// the current mode. It uses no member of the view, so AfterWait can call it once the windows are
// closed.
void GameOverView::NewAttempt() {
    MiniFramework::MsgHandle::Instance().Dispatcher(Define::Msg::GAME_START_YK_TAG,
                                                    UserData::GameStartType::FIRST_RESTART);
    if (ActionMap::IsInBranch)
        UserData::Single().SendGameBranchStartYk(0);
    else
        UserData::Single().SendGameStartYk(0);
    if (auto* camera = MiniFramework::CameraController::Instanse()) camera->ResetPos();
}

void GameOverView::OnContinue(engine::GameObject*) {
    Reload(-1);
}

// The room is loaded before MainView opens and RunAction comes last, so the actions start with
// both in place. Without a map it stops after the windows have been closed.
void GameOverView::Reload(int level) {
    UIManager::CloseAllWindows(false);
    Map* map = Map::Ins.Get();
    if (!map) {
        engine::Debug::LogError("GameOverView: no level to restart");
        return;
    }
    map->LoadRoom(level, false);
    UIManager::OpenWindow<MainView>();
    ActionMap::RunAction();
}

void GameOverView::ReturnHome() {
    AskInterstitial(AdsManager::EInserType::LevelFail);
    MiniFramework::API::LoadScene(MiniFramework::API::Scene::DRESSSCENE);
}
