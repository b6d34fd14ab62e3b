/*
 * Settles a won story level and then routes the player onwards. Init does the settling in one
 * pass: it reads the level and bar progress first, schedules the rewards, pays the coins and moves
 * the current level last. Because of that, the button handlers run with CurrLevel already past the
 * level just won, and IsRandom tells them when it was drawn instead of counted up. Rewards open
 * from delayed routines, and the buttons come back either on their own delay or through ShowBtns
 * after an outfit reward.
 */
#include "screens/ResultBView.h"

#include <string>
#include <vector>

#include "MiniFramework/API.h"
#include "MiniFramework/ActionMap.h"
#include "MiniFramework/CameraController.h"
#include "MiniFramework/MainView.h"
#include "MiniFramework/Map.h"
#include "MiniFramework/MsgHandle.h"
#include "MiniFramework/StaticUtils.h"
#include "MiniFramework/UIManager.h"
#include "data/Common.h"
#include "data/Define.h"
#include "data/PlayerDecorationInfo.h"
#include "data/UserData.h"
#include "data/Voice.h"
#include "data/tables/DressUpItemTemplate.h"
#include "data/tables/LevelResourceTemplate.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/data/Random.h"
#include "screens/ChangeFurnitureView.h"
#include "screens/ChangeSkinView.h"
#include "screens/DressSceneController.h"
#include "screens/GoldView.h"
#include "screens/RemunerationView.h"
#include "services/AdsManager.h"

namespace {

using MiniFramework::API;
using MiniFramework::MsgHandle;

constexpr float kSkinDelay = 1.3f;

void LeaveForHome() {
    API::LoadScene(API::Scene::DRESSSCENE);
}

}  // namespace

void ResultBView::Awake() {
    ResultViewBase::Awake();
    BindAs<ResultBView>(contiune.Get(), &ResultBView::OnContinue);
    BindAs<ResultBView>(Child("SingleContinue"), &ResultBView::OnContinue);
    BindAs<ResultBView>(homeBtn.Get(), &ResultBView::OnHome);
    BindAs<ResultBView>(reset.Get(), &ResultBView::OnReset);
}

int ResultBView::WinGold() const {
    return Define::Pass_level_gold;
}

void ResultBView::Init(const ViewArgs& args) {
    BaseView::Init(args);
    // The same instance can be opened again, so routines left from the previous win must be
    // stopped before new ones are scheduled; otherwise an old reward could open over this one.
    StopRoutines();
    StopCoroutine(skinDelay);
    Voice::StopBackMusic();
    Common::PlaySoundEffect(kVictorySound);
    GoldView::Show();

    IsRandom = false;
    SetShown(doubleBtn.Get(), false);
    SetShown(contiune.Get(), false);
    SetShown(reset.Get(), false);
    SetShown(homeBtn.Get(), false);

    UserData& user = UserData::Single();
    const int level = user.CurrLevel();
    const bool hasBar = user.CheckActiveItem();
    const int progress = user.SkinRewardProgress();
    // The bar starts from the stored progress, before this win is added, so that TweenBar below
    // has a distance to fill.
    SetCurrentFillAmount(progress / 100.0f);
    SetCurrentRate(progress);

    CurrentLevelConfig = LevelResourceTemplate::Tem(std::to_string(level));
    if (!CurrentLevelConfig)
        engine::Debug::LogError("ResultBView: level " + std::to_string(level) + " has no resource row");
    const int present = CurrentLevelConfig ? CurrentLevelConfig->Present : 0;
    SetShown(skinNode.Get(), hasBar);

    if (user.IsCheckIns())
        interstitial = StaticUtils::DelayToDo(this, kInterstitialDelay, [] {
            AdsManager::ShowInterstitialAds(AdsManager::EInserType::LevelWin);
        });

    // Asked before SetCurrLevel moves on. A replayed level adds nothing to the bar and opens no
    // reward, so it goes straight to the buttons.
    if (user.IsFirstPass(level)) {
        if (hasBar) {
            // With progress 70 and Present 20 the bar runs to 0.9, 90 is stored and the buttons
            // are scheduled. With progress 90 and Present 20 reached is 110, so 0 is stored and
            // the outfit reward is scheduled instead. In that case the buttons wait for ShowBtns.
            const int reached = progress + present;
            TweenBar(reached / 100.0f, reached);
            if (reached >= 100) {
                // The points above 100 are not carried over.
                user.SetSkinRewardProgress(0);
                followUp =
                    StaticUtils::DelayToDo(this, kFollowUpDelay, [this, level] { OpenSkinReward(level); });
            } else {
                user.SetSkinRewardProgress(reached);
                DelayShowBtn();
                followUp = StaticUtils::DelayToDo(this, kFollowUpDelay, [this, level] { FollowUp(level); });
            }
        } else {
            DelayShowBtn();
            followUp = StaticUtils::DelayToDo(this, kFollowUpDelay, [this, level] { FollowUp(level); });
        }
    } else {
        DelayShowBtn();
    }

    PayWin(Define::Pass_level_gold);

    // room_optimize turns this step on at 1 or 3, and room_upgrade then picks the variant; with
    // any room_upgrade but 1 or 2 nothing changes.
    if ((UserData::room_optimize == 1 || UserData::room_optimize == 3) &&
        user.CheckIsLastLevelInStory(level)) {
        if (UserData::room_upgrade == 1)
            user.GetDecorationInfo().ChangeBuyInStoryEnd();
        else if (UserData::room_upgrade == 2)
            user.GetDecorationInfo().ChangeBuyInStoryEnd_AB();
    }

    // Level ids start at 1001, so taking 1000 off gives a count. With maxLevelCnt 200, a highest
    // unlocked level of 1201 gives 201 and passes, while 1200 does not. The draw also waits for
    // the last level of the current story, so a story being replayed is played to its end first.
    if (user.MaxUnlockLevel() - 1000 > user.maxLevelCnt && user.CheckIsLastLevelInCurrentStory(level)) {
        user.SetCurrLevel(GetRandomLevel());
        IsRandom = true;
    } else {
        user.SetCurrLevel(level + 1);
    }
}

// The buttons were not scheduled on this path, so a window that fails to open must bring them up
// here, or the player would be left without a way on.
void ResultBView::OpenSkinReward(int level) {
    const DressUpItemTemplate* item = UserData::Single().GetActiveDressItem();
    if (!UIManager::OpenWindow<ChangeSkinView>(-1, {item, level})) ShowBtns(true);
}

// At most one screen opens here. The coin offer goes first even when Bonus is also 1, because
// RemunerationView checks for the furniture reward itself when it closes.
void ResultBView::FollowUp(int level) {
    if (!CurrentLevelConfig) return;
    if (CurrentLevelConfig->GoldBonus == 1) {
        UIManager::OpenWindow<RemunerationView>(-1, {level});
        return;
    }
    if (UserData::room_upgrade != 0 && CurrentLevelConfig->Bonus == 1) {
        PlayerDecorationInfo& home = UserData::Single().GetDecorationInfo();
        const int id = UserData::room_upgrade == 2 ? home.GetNextNotOwnFurnitureId_AB()
                                                   : home.GetNextNotOwnFurnitureId();
        // The buttons are already on their way, so a reward screen that cannot open leaves nothing waiting.
        if (id != 0) UIManager::OpenWindow<ChangeFurnitureView>(-1, {id});
    }
}

void ResultBView::ShowBtns(bool isHideSkinBtn) {
    if (isHideSkinBtn && skinProgress) SetShown(skinProgress->transform()->Parent(), false);
    DelayShowBtn();
}

void ResultBView::ShowLaterBtns() {
    SetShown(contiune.Get(), true);
    SetShown(homeBtn.Get(), true);
    SetShown(reset.Get(), true);
}

// Must run while CurrLevel still names the level just won, since its story is struck off the list
// before the draw. An empty list is refilled once; if it stays empty, or the drawn story has no
// levels, 1001 is returned so that the caller still gets a level.
int ResultBView::GetRandomLevel() {
    UserData& user = UserData::Single();
    user.RemoveRandomStory(user.GetStoryIndexByLevel(user.CurrLevel()));
    std::vector<int>& stories = user.GetRandomStoryList();
    if (stories.empty()) user.InitRandomStory();
    if (stories.empty()) {
        engine::Debug::LogError("ResultBView: no story to draw, the first level follows");
        return 1001;
    }
    // The index has to stay below size(), so this relies on Range leaving out its upper bound:
    // three stories allow 0 to 2.
    const int story =
        stories[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(stories.size())))];
    auto levels = user.StoryLevelDic.Find(story);
    if (!levels || levels->empty()) {
        engine::Debug::LogError("ResultBView: story " + std::to_string(story) + " has no levels");
        return 1001;
    }
    return levels->front();
}

// A second call within the delay cancels the first, so one window opens, with the latest id.
void ResultBView::DelaySkin(int skinId) {
    skinIdToShow = skinId;
    StopCoroutine(skinDelay);
    skinDelay = StaticUtils::DelayToDo(this, kSkinDelay, [this] {
        if (!UIManager::OpenWindow<ChangeSkinView>(-1, {skinIdToShow})) ShowBtns(true);
    });
}

void ResultBView::OnContinue(engine::GameObject*) {
    if (isClick || isClickDouble) return;
    isClick = true;
    OnNextLevel();
}

void ResultBView::OnNextLevel() {
    UserData& user = UserData::Single();
    if (IsRandom) {
        LeaveForHome();
        return;
    }
    // Init has already counted up, so the level won is one back: after winning 1004, CurrLevel is
    // 1005 and won is 1004. This does not hold for a drawn level, which is why IsRandom is handled
    // first.
    const int won = user.CurrLevel() - 1;
    if (!user.CheckIsLastLevelInStory(won)) {
        ResetAni();
        // The windows are closed before MainView is opened; the other way round MainView would be
        // closed along with them.
        UIManager::CloseAllWindows(false);
        if (Map* map = Map::Ins.Get())
            map->LoadRoom(-1, false);
        else
            engine::Debug::LogError("ResultBView: no level scene to continue in");
        UIManager::OpenWindow<MainView>();
        ActionMap::RunAction();
        MsgHandle::Instance().Dispatcher(Define::Msg::SHOW_OR_SHIDE_GOLD, false);
        MsgHandle::Instance().Dispatcher(Define::Msg::GAME_START_YK_TAG,
                                         UserData::GameStartType::SUCCESS_CONTINUE);
        user.SendGameStartYk(0);
        return;
    }
    if ((UserData::room_optimize == 2 || UserData::room_optimize == 3) &&
        user.CurrLevel() >= kDecorationEntryLevel) {
        // These are static members, so the values outlive this screen and can be read once the
        // home scene is up.
        DressSceneController::CurrentIntoFloorNum = user.GetCurrentFloorNum();
        DressSceneController::FurnitureId = 0;
        LeaveForHome();
        DressSceneController::IsFromGameScene = true;
        return;
    }
    LeaveForHome();
}

void ResultBView::OnHome(engine::GameObject*) {
    if (isClickHome) return;
    isClickHome = true;
    OnBack();
}

void ResultBView::OnBack() {
    IsRandom = false;
    UserData::Single().SendGameEndYkByResultBack();
    LeaveForHome();
}

void ResultBView::OnReset(engine::GameObject*) {
    if (isClickReset || isClickDouble) return;
    isClickReset = true;
    OnReplay();
}

// The room comes from Map::currRoomId and not from CurrLevel, which Init has already moved to the
// next level.
void ResultBView::OnReplay() {
    UIManager::CloseAllWindows(false);
    if (auto* camera = MiniFramework::CameraController::Instanse()) camera->ResetPos();
    if (Map* map = Map::Ins.Get())
        map->LoadRoom(Map::currRoomId, true);
    else
        engine::Debug::LogError("ResultBView: no level scene to replay in");
    MsgHandle::Instance().Dispatcher(Define::Msg::SHOW_OR_SHIDE_GOLD, false);
    MsgHandle::Instance().Dispatcher(Define::Msg::GAME_START_YK_TAG, UserData::GameStartType::SUCCESS_RESET);
    UserData::Single().SendGameStartYk(0);
}

// Undoes the two sound changes made in Init: the victory sound stops and the background music,
// silenced there, starts again.
void ResultBView::Close() {
    BaseView::Close();
    Common::StopSoundEffect(kVictorySound);
    Voice::PlayBgMusic();
}
