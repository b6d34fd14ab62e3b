/*
 * Settles a won level of a side story and leads on from it. ActionMap holds the side story and
 * level being played, while the Branch record holds how far the player has got; Init compares the
 * two, advances the record when they match, saves it and pays the coins. The outcome is kept in
 * IsFinished, which later picks between the Continue and Finished buttons. Continue moves
 * ActionMap forward before asking for a video, so a refusal or failure has to move it back through
 * RestorePosition.
 */
#include "screens/ResultBranchView.h"

#include <string>
#include <vector>

#include "MiniFramework/API.h"
#include "MiniFramework/ActionMap.h"
#include "MiniFramework/CameraController.h"
#include "MiniFramework/MainView.h"
#include "MiniFramework/Map.h"
#include "MiniFramework/MessageBox.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/StaticUtils.h"
#include "MiniFramework/UIManager.h"
#include "data/Branch.h"
#include "data/Common.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "data/Voice.h"
#include "data/tables/BranchTemplate.h"
#include "data/tables/DressUpItemTemplate.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "screens/ChangeSkinBranchView.h"
#include "screens/GoldView.h"
#include "services/AdsManager.h"

namespace {

using MiniFramework::API;
using MiniFramework::MsgHandle;

constexpr float kSkinDelay = 1.3f;
constexpr float kSwayScale = 1.06f;
constexpr float kSwaySeconds = 0.8f;

// The side story's level list; null (logged) when the table has none for it.
const std::vector<BranchLevelInfo>* LevelList() {
    const auto* list = UserData::Single().BranchLevelDic.Find(ActionMap::BranchIndex);
    if (!list || list->empty()) {
        engine::Debug::LogError("ResultBranchView: side story " + std::to_string(ActionMap::BranchIndex) +
                                " has no levels");
        return nullptr;
    }
    return list;
}

}  // namespace

void ResultBranchView::Awake() {
    ResultViewBase::Awake();
    FinishedBtn = Child("btns/Finished");
    zhentan = Child("zhentan");
    BindAs<ResultBranchView>(contiune.Get(), &ResultBranchView::OnContinue);
    BindAs<ResultBranchView>(FinishedBtn.Get(), &ResultBranchView::OnFinished);
    BindAs<ResultBranchView>(homeBtn.Get(), &ResultBranchView::OnHome);
    BindAs<ResultBranchView>(reset.Get(), &ResultBranchView::OnReset);
    // Started once here and looped without end (-1), swinging between the node's own scale and
    // 1.06. Init does not restart it; ShowBar merely shows or hides the node.
    if (zhentan)
        ZhenTanAni = engine::DOScale(zhentan.Get(), kSwayScale, kSwaySeconds)
                         .SetEase(engine::Ease::InOutSine)
                         .SetLoops(-1, engine::LoopType::Yoyo);
}

int ResultBranchView::WinGold() const {
    return Define::Pass_Premiumlevel_gold;
}

// The progress bar and the zhentan node exclude each other, so both are switched here together.
void ResultBranchView::ShowBar(bool shown) {
    SetShown(skinNode.Get(), shown);
    SetShown(zhentan.Get(), !shown);
}

void ResultBranchView::Init(const ViewArgs& args) {
    BaseView::Init(args);
    // Routines of an earlier win are stopped first, so that none of them opens a reward or shows
    // buttons during this one.
    StopRoutines();
    StopCoroutine(skinDelay);
    Voice::PlayNewBgMusicByFade(kVictoryMusic, kMusicFadeSeconds, kMusicRecoverSeconds);
    GoldView::Show();

    SetShown(doubleBtn.Get(), false);
    SetShown(contiune.Get(), false);
    SetShown(FinishedBtn.Get(), false);
    SetShown(reset.Get(), false);
    SetShown(homeBtn.Get(), false);
    IsFinished = false;

    UserData& user = UserData::Single();
    if (user.IsCheckIns())
        interstitial = StaticUtils::DelayToDo(this, kInterstitialDelay, [] {
            AdsManager::ShowInterstitialBranchAds(AdsManager::EInserType::LevelWin);
        });

    Branch* branch = user.GetBranchByIndex(ActionMap::BranchIndex);
    const int count = user.GetCurrentBranchLevelTotalCount(ActionMap::BranchIndex);
    // Also guards the divisions by count further down. The buttons are still scheduled, so a
    // broken record does not trap the player on this screen.
    if (!branch || count <= 0) {
        engine::Debug::LogError("ResultBranchView: side story " + std::to_string(ActionMap::BranchIndex) +
                                " has no record or no levels");
        ShowBar(false);
        DelayShowBtn();
    } else if (branch->Finished) {
        ShowBar(false);
        // In a completed side story the index counts a replay round. With 8 levels, winning index
        // 7 gives 8, which wraps to 0 and sets IsFinished; winning index 3 just moves to 4. A
        // level other than the one the record points at changes nothing.
        if (ActionMap::BranchLevelIndex == branch->CurrentLevelIndex) {
            ++branch->CurrentLevelIndex;
            if (branch->CurrentLevelIndex >= count) {
                branch->CurrentLevelIndex = 0;
                IsFinished = true;
            }
        }
        DelayShowBtn();
    } else {
        ShowBar(true);
        const int old = branch->CurrentLevelIndex;
        int reached = old;
        // The record moves on only if the level won is the next one due; replaying an earlier
        // level leaves reached equal to old, and the bar stays where it is.
        if (old == ActionMap::BranchLevelIndex) {
            reached = old + 1;
            branch->CurrentLevelIndex = reached;
        }
        // With 8 levels and old 3 the bar starts at 0.375 and 37 %, then runs to 0.5 and 50 %. The
        // cast keeps the fill fractional, while the percentage is cut to a whole number.
        SetCurrentFillAmount(static_cast<float>(old) / static_cast<float>(count));
        SetCurrentRate(old * 100 / count);
        TweenBar(static_cast<float>(reached) / static_cast<float>(count), reached * 100 / count);
        if (branch->CurrentLevelIndex < count) {
            DelayShowBtn();
        } else {
            // The last level completes the story: with 8 levels, reached is 8, and the index
            // returns to 0, ready for a replay round. The buttons are not scheduled here, as the
            // bonus outfit comes first.
            IsFinished = true;
            branch->Finished = true;
            branch->CurrentLevelIndex = 0;
            followUp = StaticUtils::DelayToDo(this, kFollowUpDelay, [this] { OpenBonusOutfit(); });
        }
    }
    // Comes after the branches above so that the new index and the Finished mark are saved
    // together.
    user.SaveBranchInfo();

    PayWin(Define::Pass_Premiumlevel_gold);
}

// Both a missing outfit and a window that does not open end in ShowBtns, because nothing else has
// scheduled the buttons on this path.
void ResultBranchView::OpenBonusOutfit() {
    const BranchTemplate* story = BranchTemplate::Tem(std::to_string(ActionMap::BranchIndex));
    const DressUpItemTemplate* outfit = story ? DressUpItemTemplate::Tem(story->Bonus) : nullptr;
    if (!outfit)
        engine::Debug::LogError("ResultBranchView: side story " + std::to_string(ActionMap::BranchIndex) +
                                " names no bonus outfit");
    if (!outfit || !UIManager::OpenWindow<ChangeSkinBranchView>(-1, {outfit})) ShowBtns(true);
}

void ResultBranchView::ShowBtns(bool isHideSkinBtn) {
    if (isHideSkinBtn) ShowBar(false);
    DelayShowBtn();
}

// Exactly one of Continue and Finished is shown. IsFinished must therefore be settled in Init
// before the delay runs out.
void ResultBranchView::ShowLaterBtns() {
    SetShown(contiune.Get(), !IsFinished);
    SetShown(FinishedBtn.Get(), IsFinished);
    SetShown(homeBtn.Get(), true);
    SetShown(reset.Get(), true);
}

// A newer call replaces a pending one, so just the last id is shown.
void ResultBranchView::DelaySkin(int skinId) {
    skinIdToShow = skinId;
    StopCoroutine(skinDelay);
    skinDelay = StaticUtils::DelayToDo(this, kSkinDelay, [this] {
        if (!UIManager::OpenWindow<ChangeSkinBranchView>(-1, {skinIdToShow})) ShowBtns(true);
    });
}

// Puts back what OnContinue changed. The id is looked up again from the old index; if the list is
// gone or the index lies outside it, the id stays as it is.
void ResultBranchView::RestorePosition() {
    ActionMap::BranchLevelIndex = OldLevelIndex;
    if (const auto* list = LevelList();
        list && OldLevelIndex >= 0 && OldLevelIndex < static_cast<int>(list->size()))
        ActionMap::BranchLevelId = (*list)[static_cast<size_t>(OldLevelIndex)].LevelId;
}

void ResultBranchView::OnContinue(engine::GameObject*) {
    if (isClick || isClickDouble) return;
    const auto* list = LevelList();
    // Returns before isClick is set, so a missing list does not lock the button.
    if (!list) return;
    isClick = true;
    // Remembered before the step forward. Going from index 4 to 5 keeps 4 here, and a refused
    // video returns to it.
    OldLevelIndex = ActionMap::BranchLevelIndex;
    ++ActionMap::BranchLevelIndex;
    // A side story already completed and replayed at its last level has no level after it: it starts
    // again from its first.
    if (ActionMap::BranchLevelIndex >= static_cast<int>(list->size()) || ActionMap::BranchLevelIndex < 0)
        ActionMap::BranchLevelIndex = 0;
    ActionMap::BranchLevelId = (*list)[static_cast<size_t>(ActionMap::BranchLevelIndex)].LevelId;

    // The answer may come after the screen is gone, so the callbacks test this Ref first.
    engine::Ref<ResultBranchView> self(this);
    AdsManager::ShowRewardBranchAds(
        AdsManager::ERewardVideoType::Branch_Pop_Next,
        [self](bool rewarded) {
            if (!self) return;
            self->isClick = false;
            if (!rewarded) {
                MessageBox::Create(Common::GetString("10026"));
                self->RestorePosition();
                return;
            }
            // The order matters: the old windows go first, then the room of the new BranchLevelId
            // is loaded, and MainView opens last so that the closing does not take it along.
            self->ResetAni();
            UIManager::CloseAllWindows(false);
            if (Map* map = Map::Ins.Get())
                map->LoadRoom(ActionMap::BranchLevelId, false);
            else
                engine::Debug::LogError("ResultBranchView: no level scene to continue in");
            UIManager::OpenWindow<MainView>();
            ActionMap::RunAction();
            MsgHandle::Instance().Dispatcher(Define::Msg::SHOW_OR_SHIDE_GOLD, false);
            MsgHandle::Instance().Dispatcher(Define::Msg::GAME_START_YK_TAG,
                                             UserData::GameStartType::BRANCH_POP_NEXT);
            UserData::Single().SendGameBranchStartYk(0);
        },
        [self] {
            // The failure path ends as a refusal does, with the button freed and the old position
            // restored, but without a message.
            if (!self) return;
            self->isClick = false;
            self->RestorePosition();
        });
}

void ResultBranchView::OnFinished(engine::GameObject*) {
    if (isClick || isClickDouble) return;
    isClick = true;
    // Set before the scene change and static, so it is still there for the home scene to read.
    ActionMap::IsFinishedFlag = true;
    API::LoadScene(API::Scene::DRESSSCENE);
}

void ResultBranchView::OnHome(engine::GameObject*) {
    if (isClickHome) return;
    isClickHome = true;
    UserData::Single().SendGameBranchEndYkByResultBack();
    API::LoadScene(API::Scene::DRESSSCENE);
}

// Loads BranchLevelId again and leaves BranchLevelIndex alone. If Init has already advanced the
// record, winning the same level again no longer matches it and does not advance it twice.
void ResultBranchView::OnReset(engine::GameObject*) {
    if (isClickReset || isClickDouble) return;
    isClickReset = true;
    UIManager::CloseAllWindows(false);
    if (auto* camera = MiniFramework::CameraController::Instanse()) camera->ResetPos();
    if (Map* map = Map::Ins.Get())
        map->LoadRoom(ActionMap::BranchLevelId, true);
    else
        engine::Debug::LogError("ResultBranchView: no level scene to replay in");
    MsgHandle::Instance().Dispatcher(Define::Msg::SHOW_OR_SHIDE_GOLD, false);
    MsgHandle::Instance().Dispatcher(Define::Msg::GAME_START_YK_TAG, UserData::GameStartType::SUCCESS_RESET);
    UserData::Single().SendGameBranchStartYk(0);
}
