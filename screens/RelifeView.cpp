/*
 * Runs the countdown after a failed level and takes the player's answer: revive for gold, revive
 * for a video, or give up. Init resets the state, Update counts down and gives up at zero, and
 * each choice ends in one of two ways: OnThanks restarts the level or leaves for another scene,
 * while the paid choices meet in Revive, which resumes from the mark. isDone lets only one choice
 * take effect, and isVideo holds the others back while a video is pending.
 */
#include "screens/RelifeView.h"

#include <cmath>
#include <string>

#include "MiniFramework/API.h"
#include "MiniFramework/ActionMap.h"
#include "MiniFramework/CameraController.h"
#include "MiniFramework/EventHandle.h"
#include "MiniFramework/Map.h"
#include "MiniFramework/MaskView.h"
#include "MiniFramework/MessageBox.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/UIManager.h"
#include "data/Common.h"
#include "data/CooldownManager.h"
#include "data/Define.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "screens/GameOverView.h"
#include "services/AdsManager.h"

namespace {

bool StaminaRuleOn() {
    return UserData::stamina_cooldown == 1;
}

engine::Transform* Child(engine::Transform* root, const char* path) {
    engine::Transform* child = root->Find(path);
    if (!child) engine::Debug::LogError(std::string("RelifeView: no child ") + path);
    return child;
}

void SetShown(const engine::Ref<engine::Transform>& node, bool shown) {
    if (node) node->gameObject()->SetActive(shown);
}

void ReportLevelStart(int step) {
    if (ActionMap::IsInBranch)
        UserData::Single().SendGameBranchStartYk(step);
    else
        UserData::Single().SendGameStartYk(step);
}

}  // namespace

void RelifeView::Bind() {
    // Init can run more than once on the same view; binding again would register the click
    // handlers a second time.
    if (bound) return;
    bound = true;
    if (engine::Transform* time = Child(transform(), "Time")) {
        timeImg = time->gameObject()->GetComponent<engine::Image>();
        if (!timeImg) engine::Debug::LogError("RelifeView: Time has no image");
    }
    if (engine::Transform* text = Child(transform(), "Time/Text"))
        timeValue = text->gameObject()->GetComponent<engine::Text>();
    goldImg = Child(transform(), "Gold");
    videoImg = Child(transform(), "Video");
    thanksImg = Child(transform(), "Thanks");
    using Click = EventHandle::Click;
    if (goldImg)
        EventHandle::RegistEvent<Click>(goldImg.Get(), [this](engine::GameObject* go) { OnGoldRelife(go); });
    if (videoImg)
        EventHandle::RegistEvent<Click>(videoImg.Get(),
                                        [this](engine::GameObject* go) { OnVideoRelife(go); });
    if (thanksImg)
        EventHandle::RegistEvent<Click>(thanksImg.Get(), [this](engine::GameObject* go) { OnThanks(go); });
}

void RelifeView::Init(const ViewArgs& args) {
    BaseView::Init(args);
    Bind();
    SetShown(thanksImg, false);
    // Gold equal to the cost is enough. OnGoldRelife does not compare again, so it relies on this
    // button being hidden when gold is short.
    SetShown(goldImg, UserData::Single().Gold() >= Define::Relive_cost);
    TotalTime = kSeconds;
    CanCountDown = true;
    isVideo = false;
    isDone = false;
    ShowTime();
}

void RelifeView::ShowTime() {
    // The fill is the share of time left: half of kSeconds gives 0.5.
    if (timeImg) timeImg->SetFillAmount(TotalTime / kSeconds);
    // Whole seconds, rounded up: 5 through the first second, 1 through the last.
    if (timeValue) timeValue->SetText(std::to_string(static_cast<int>(std::ceil(std::max(TotalTime, 0.0f)))));
}

void RelifeView::Update() {
    if (!CanCountDown) return;
    TotalTime -= engine::Time::DeltaTime();
    ShowTime();
    // The give-up button appears only once the time left falls to kThanksFrom. The ActiveSelf test
    // keeps it from being activated again on every later frame.
    if (TotalTime <= kThanksFrom && thanksImg && !thanksImg->gameObject()->ActiveSelf())
        SetShown(thanksImg, true);
    if (TotalTime <= 0) {
        // The countdown stops before giving up, so the next frame cannot trigger it again.
        CanCountDown = false;
        OnThanks(nullptr);
    }
}

void RelifeView::Close() {
    StopAllCoroutines();
    BaseView::Close();
}

void RelifeView::OnThanks(engine::GameObject*) {
    if (isDone || isVideo) return;
    isDone = true;
    CanCountDown = false;
    // With no stamina left the level is not restarted: the tip flag is set before the scene
    // change, and the method ends there.
    if (StaminaRuleOn() && CooldownManager::CheckStaminaEmpty()) {
        CooldownManager::NeedShowSupplementTip = true;
        MiniFramework::API::LoadScene(MiniFramework::API::Scene::DRESSSCENE);
        return;
    }
    // This view is among the windows being closed, so nothing below touches its members.
    UIManager::CloseAllWindows(true);
    MiniFramework::MsgHandle::Instance().Dispatcher(Define::Msg::GAME_START_YK_TAG,
                                                    UserData::GameStartType::FAILED_RESTART);
    ReportLevelStart(0);
    if (auto* camera = MiniFramework::CameraController::Instanse()) camera->ResetPos();
    if (Map* map = Map::Ins.Get())
        map->LoadRoom(Map::currRoomId, true);
    else
        engine::Debug::LogError("RelifeView: no level to restart");
    // The interstitial is requested after the restart, and its kind depends on whether a branch
    // level is being played.
    if (UserData::Single().IsCheckIns()) {
        if (ActionMap::IsInBranch)
            AdsManager::ShowInterstitialBranchAds(AdsManager::EInserType::CoinsRevive_reject);
        else
            AdsManager::ShowInterstitialAds(AdsManager::EInserType::CoinsRevive_reject);
    }
}

void RelifeView::OnGoldRelife(engine::GameObject*) {
    if (isDone || isVideo) return;
    isDone = true;
    CanCountDown = false;
    UserData& user = UserData::Single();
    // With 500 gold and a cost of 100, 400 would be left; the counter is told right after.
    user.SetGold(user.Gold() - Define::Relive_cost);
    MiniFramework::MsgHandle::Instance().Dispatcher(Define::Msg::REFRESH_GOLD);
    if (StaminaRuleOn()) CooldownManager::ChangeStaminaCount(1);
    UIManager::CloseWindow<GameOverView>(true);
    // The flag is set before Revive, so it already holds when the replay runs.
    UserData::IsRelife = true;
    Revive(UserData::GameStartType::FAILED_GOLD_RELIVE);
}

void RelifeView::OnVideoRelife(engine::GameObject*) {
    if (isDone) return;
    // A second tap during a video gets a message, whereas the other two choices ignore taps in
    // silence.
    if (isVideo) {
        MessageBox::Create(Common::GetString("10000"));
        return;
    }
    // Time stands still while the video is pending, and a failed or unfinished one resumes from
    // the time that was left.
    CanCountDown = false;
    // This captures the bare view pointer, so the advert callback calls it only after checking its
    // own reference to the view.
    auto revived = [this] {
        isDone = true;
        UIManager::CloseWindow<GameOverView>(true);
        UserData::IsRelife = true;
        if (StaminaRuleOn()) CooldownManager::ChangeStaminaCount(1);
        Revive(UserData::GameStartType::FAILED_VEDIO_RELIVE);
    };
    // An audit package revives at once, without an advert.
    if (Common::IsAuditPackage()) {
        revived();
        return;
    }
    isVideo = true;
    engine::Ref<RelifeView> self(this);
    AdsManager::rewardVideoId = UserData::Single().MaxUnlockLevel();
    AdsManager::ShowRewardAds(
        AdsManager::ERewardVideoType::Revive,
        [self, revived](bool rewarded) {
            if (!self) return;
            // The flag is cleared on both outcomes; otherwise the buttons would stay blocked after
            // an unfinished video.
            self->isVideo = false;
            if (rewarded)
                revived();
            else
                self->CanCountDown = true;
        },
        [self] {
            // When no video can be offered, the choice is open again and the countdown goes on.
            if (!self) return;
            self->isVideo = false;
            self->CanCountDown = true;
        },
        nullptr, true);
}

void RelifeView::Revive(UserData::GameStartType type) {
    engine::Ref<RelifeView> self(this);
    // The replay may run later, under the mask, so it holds a checked reference and closes the
    // view only if it still exists. The steps before that do not need the view.
    auto replay = [self, type] {
        MiniFramework::MsgHandle::Instance().Dispatcher(Define::Msg::GAME_START_YK_TAG, type);
        // The failed choice keeps its number.
        ReportLevelStart(UserData::Single().ChooseId() - 1);
        // The level returns to its mark before this window closes, so the failed state is not
        // uncovered first.
        ActionMap::ResetToMark();
        if (self) UIManager::CloseWindow<RelifeView>(true);
    };
    // Without its flash (logged) the revive still happens, so the player is not left on this screen.
    if (!MaskView::ShowMask(replay)) replay();
}
