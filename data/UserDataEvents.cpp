// Player event reports of UserData: level, choice, side-story, advert, outfit, furniture, reward and
// purchase events for the tracking client, the counters and per-level records behind them, and the
// milestones they send to the social SDK and the attribution helper.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "MiniFramework/ActionMap.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "data/Utils.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/data/DateText.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/AdjustEventHelper.h"
#include "services/EventTrackingHelper.h"
#include "services/PellwickHelper.h"

using engine::Debug;
using engine::PlayerPrefs;

namespace {
// Counts the starts of a level; the number is appended directly, as in "YK_LevelCnt1005".
constexpr const char* kLevelCnt = "YK_LevelCnt";
// Holds the start count at which the level was first passed, with 0 meaning not passed yet.
constexpr const char* kLevelPass = "YK_LevelPass";
// Subtracted from a level id to get the number the milestones use: 1005 counts as level 5.
constexpr int kStoryLevelBase = 1000;

// One attribution milestone: its token is also the preference key of its sent flag.
struct Milestone {
    // Inclusive: a value equal to the threshold already sends the milestone.
    int threshold;
    const char* token;
};

// The order of the rows does not matter, since the sender looks at all of them. Changing a token
// also changes its sent flag, so players who already reached that milestone would send it again.
constexpr Milestone kInterMilestones[] = {
    {5, AdjustEventHelper::ADJUST_ADS_SHOW_TIMES_INTER_5},
    {10, AdjustEventHelper::ADJUST_ADS_SHOW_TIMES_INTER_10},
    {20, AdjustEventHelper::ADJUST_ADS_SHOW_TIMES_INTER_20},
    {25, AdjustEventHelper::ADJUST_ADS_SHOW_TIMES_INTER_25},
    {50, AdjustEventHelper::ADJUST_ADS_SHOW_TIMES_INTER_50},
};
constexpr Milestone kRewardMilestones[] = {
    {5, AdjustEventHelper::ADJUST_ADS_SHOW_TIMES_REWARDED_5},
    {10, AdjustEventHelper::ADJUST_ADS_SHOW_TIMES_REWARDED_10},
    {20, AdjustEventHelper::ADJUST_ADS_SHOW_TIMES_REWARDED_20},
    {25, AdjustEventHelper::ADJUST_ADS_SHOW_TIMES_REWARDED_25},
    {50, AdjustEventHelper::ADJUST_ADS_SHOW_TIMES_REWARDED_50},
};
// Thresholds are level numbers after kStoryLevelBase is taken off, not raw level ids.
constexpr Milestone kLevelMilestones[] = {
    {1, AdjustEventHelper::ADJUST_LEVEL_ACHIEVED_1},   {5, AdjustEventHelper::ADJUST_LEVEL_ACHIEVED_5},
    {10, AdjustEventHelper::ADJUST_LEVEL_ACHIEVED_10}, {15, AdjustEventHelper::ADJUST_LEVEL_ACHIEVED_15},
    {20, AdjustEventHelper::ADJUST_LEVEL_ACHIEVED_20}, {25, AdjustEventHelper::ADJUST_LEVEL_ACHIEVED_25},
    {30, AdjustEventHelper::ADJUST_LEVEL_ACHIEVED_30}, {50, AdjustEventHelper::ADJUST_LEVEL_ACHIEVED_50},
    {75, AdjustEventHelper::ADJUST_LEVEL_ACHIEVED_75}, {100, AdjustEventHelper::ADJUST_LEVEL_ACHIEVED_100},
};

// Every milestone at or below the value not sent yet goes out now, so a counter that jumps past several
// thresholds still sends each of them once.
void SendAttributionMilestones(int value, std::span<const Milestone> milestones, bool saveEach) {
    for (const Milestone& milestone : milestones) {
        // With a value of 12 and no flags set, the rows for 5 and 10 are sent and the others wait.
        if (value < milestone.threshold || PlayerPrefs::GetInt(milestone.token) != 0) continue;
        PlayerPrefs::SetInt(milestone.token, 1);
        AdjustEventHelper::TrackAdjustEvent(milestone.token);
        // Advert milestones are saved one by one, right after each is sent. Without a new
        // milestone, this mode saves nothing.
        if (saveEach) PlayerPrefs::Save();
    }
    // The level mode saves once after the loop, even if nothing was sent, which also writes out
    // the first-pass record that SeneGameEndYk has just set.
    if (!saveEach) PlayerPrefs::Save();
}

template <size_t N>
bool IsListed(const std::array<int, N>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The social milestone of an advert counter: sent every time a listed value is stored.
template <size_t N>
void SendSocialMilestone(const std::array<int, N>& list, const char* prefix, int value) {
    // Only an exact match counts, unlike the attribution milestones: a counter that jumps over a
    // listed value sends nothing for it.
    if (IsListed(list, value)) EventTrackingHelper::TrackEvent(prefix + std::to_string(value));
}

std::string LevelKey(const char* prefix, int levelId) {
    return prefix + std::to_string(levelId);
}

// The side-story level being played, as the level runner holds it; -1 outside a side story.
int BranchLevelId() {
    return ActionMap::BranchLevelId;
}

// The equipped outfit, once for each of the three outfit slots the event carries.
std::string OutfitText(int equipIndex) {
    // Outfit 17 becomes "17;17;17".
    std::string index = std::to_string(equipIndex);
    return index + ";" + index + ";" + index;
}
}  // namespace

// The level is a tag held by the helper, so it has to be set before Track, and it stays in force
// for later events until something sets it again.
void UserData::SendYkPellwick(const std::string& event_str, LevelType levelType,
                              const std::vector<PellwickValue>& param) {
    switch (levelType) {
        case LevelType::CURR_LEVEL:
            PellwickHelper::SetLevel(CurrLevel());
            break;
        case LevelType::MAX_UNLOCK_LEVEL:
            PellwickHelper::SetLevel(MaxUnlockLevel());
            break;
        case LevelType::LAST_LEVEL:
            // With the current level at 1006, the event is tagged 1005.
            PellwickHelper::SetLevel(CurrLevel() - 1);
            break;
        default:
            break;  // keeps the tag of the previous event
    }
    PellwickHelper::Track(event_str, param);
}

void UserData::SendBranchYkPellwick(const std::string& event_str, const std::vector<PellwickValue>& param) {
    // Replaces the story level in the shared tag. The next SendYkPellwick puts a story level back,
    // unless its type falls into the default case.
    PellwickHelper::SetLevel(BranchLevelId());
    PellwickHelper::TrackBranch(event_str, param);
}

// Opens a level run: the timer, the step counter and the start count set here are what the choice,
// pause and end events read later. Call it before any of them.
void UserData::SendGameStartYk(int step) {
    _isOnGame = true;
    chooseId = step;
    std::string startsKey = LevelKey(kLevelCnt, CurrLevel());
    // Raised before the level can end, so a pass on the very first start is recorded as 1, not as
    // the 0 that means not passed.
    PlayerPrefs::SetInt(startsKey, PlayerPrefs::GetInt(startsKey) + 1);
    ++currGameCnt;
    ++afterBackgroundGameCnt;
    _startGameSeconds = Utils::GetCurrTimeStamp();
    SendYkPellwick(PellwickHelper::YK_EVENT_LEVELSTART, LevelType::CURR_LEVEL,
                   {currType, step, OutfitText(GetNewEquipDressIndex())});
}

// Opens a side-story run with the same timer and step counter, but leaves the start count of the
// level and the run counters alone.
void UserData::SendGameBranchStartYk(int step) {
    _isOnGame = true;
    chooseId = step;
    _startGameSeconds = Utils::GetCurrTimeStamp();
    SendBranchYkPellwick(PellwickHelper::YK_EVENT_LEVELSTART,
                         {currType, step, OutfitText(GetNewEquipDressIndex())});
}

// Closes a level run. It needs SendGameStartYk for the same level beforehand, since the duration
// and the first-pass record are both built on what that stored.
void UserData::SeneGameEndYk(GameEndType endType, bool isPass) {
    _isOnGame = false;
    int level = CurrLevel();
    // Sent on every pass, replays included, unlike the milestones below.
    if (isPass) EventTrackingHelper::TrackLevelAchievedEvent(level);
    std::string passKey = LevelKey(kLevelPass, level);
    int starts = PlayerPrefs::GetInt(LevelKey(kLevelCnt, level));
    // Entered on the first pass only. A level passed on its third start stores 3, and later passes
    // find a non-zero record and leave it alone.
    if (isPass && PlayerPrefs::GetInt(passKey) == 0) {
        PlayerPrefs::SetInt(passKey, starts);
        int n = level - kStoryLevelBase;
        if (IsListed(Define::levelAchieveds, n))
            EventTrackingHelper::TrackEvent("level_achieved_" + std::to_string(n));
        SendAttributionMilestones(n, kLevelMilestones, false);
    }
    // Only ever raises the limit: replaying 1003 with 1010 unlocked changes nothing.
    if (isPass && MaxUnlockLevel() < level + 1) SetMaxUnlockLevel(level + 1);
    SendYkPellwick(PellwickHelper::YK_EVENT_LEVELEND, LevelType::CURR_LEVEL,
                   {Utils::GetCurrTimeStamp() - _startGameSeconds, endType});
}

// Sends the end event alone. The run state, the pass record and the unlocked level stay as they
// are, and the duration still counts from the last start.
void UserData::SendGameEndYkByResultBack() {
    SendYkPellwick(PellwickHelper::YK_EVENT_LEVELEND, LevelType::CURR_LEVEL,
                   {Utils::GetCurrTimeStamp() - _startGameSeconds, GameEndType::RESULT_BACK});
}

// Side stories keep no first-pass record and unlock no story level here; only the achievement and
// the end event go out.
void UserData::SendGameBranchEndYk(GameEndType endType, bool isPass) {
    _isOnGame = false;
    if (isPass) EventTrackingHelper::TrackLevelAchievedEvent(BranchLevelId());
    SendBranchYkPellwick(PellwickHelper::YK_EVENT_LEVELEND,
                         {Utils::GetCurrTimeStamp() - _startGameSeconds, endType});
}

void UserData::SendGameBranchEndYkByResultBack() {
    SendBranchYkPellwick(PellwickHelper::YK_EVENT_LEVELEND,
                         {Utils::GetCurrTimeStamp() - _startGameSeconds, GameEndType::RESULT_BACK});
}

// Does not move the step counter, so the start and the end of one choice carry the same number.
void UserData::SendChooseStartYK() {
    SendYkPellwick(PellwickHelper::YK_EVENT_CHOOSESTART, LevelType::CURR_LEVEL, {chooseId});
}

void UserData::SendChooseBranchStartYK() {
    SendBranchYkPellwick(PellwickHelper::YK_EVENT_CHOOSESTART, {chooseId});
}

void UserData::SendChooseEndYK(int itemId, bool isPass) {
    SendYkPellwick(PellwickHelper::YK_EVENT_CHOOSEEND, LevelType::CURR_LEVEL,
                   {chooseId, itemId, isPass ? 1 : 0});
    // Advanced after sending: a run started at step 1 reports its first choice as 1 and the next
    // as 2.
    ++chooseId;
}

void UserData::SendChooseBranchEndYk(int itemId, bool isPass) {
    SendBranchYkPellwick(PellwickHelper::YK_EVENT_CHOOSEEND, {chooseId, itemId, isPass ? 1 : 0});
    // The counter is shared with the story levels; the start of either kind of run resets it.
    ++chooseId;
}

// Uses the story tracking, not TrackBranch: the tag is the level before the current one, and the
// side-story level travels as a parameter.
void UserData::SendGameBranchPop(BranchPopAction action) {
    SendYkPellwick(PellwickHelper::YK_EVENT_BRANCH_POP, LevelType::LAST_LEVEL, {action, BranchLevelId()});
}

// Tagged with the highest unlocked level instead of the one being played, as are the furniture,
// daily reward and purchase events below.
void UserData::SendGetSkin(const std::string& name, int getType, SkinSource source) {
    SendYkPellwick(PellwickHelper::YK_EVENT_GETSKIN, LevelType::MAX_UNLOCK_LEVEL, {name, getType, source});
}

void UserData::SendGetFurniture(const std::string& name, int getType, Furniture source) {
    SendYkPellwick(PellwickHelper::YK_EVENT_GETFURNITURE, LevelType::MAX_UNLOCK_LEVEL,
                   {name, getType, source});
}

void UserData::SendSaveFurniture(const std::string& name) {
    SendYkPellwick(PellwickHelper::YK_EVENT_SAVEFURNITURE, LevelType::MAX_UNLOCK_LEVEL, {name});
}

void UserData::SendDailyReward(DailyReward action) {
    SendYkPellwick(PellwickHelper::YK_EVENT_DAILYREWARD, LevelType::MAX_UNLOCK_LEVEL, {action});
}

// The reason is empty for a start or a success. The purchase code passes "1" for a cancelled
// purchase, "2" for other failures and "3" for a repeated one.
void UserData::SendIapYK(IapAction action, IapType tem, const std::string& failReason, int from) {
    SendYkPellwick(PellwickHelper::YK_EVENT_IAP, LevelType::MAX_UNLOCK_LEVEL,
                   {action, tem, failReason, from});
}

// The price arrives as text already, in cents followed by a dot and the currency, such as
// "499.USD".
void UserData::SendPayYK(int from, const std::string& key, const std::string& price) {
    SendYkPellwick(PellwickHelper::YK_EVENT_PAY, LevelType::MAX_UNLOCK_LEVEL, {from, key, price});
}

void UserData::SendCrossAdsYK(int pos, int action) {
    // Stored before the advert check, so the position is up to date even when no event goes out.
    CrossPos = pos;
    UserData& user = Single();
    if (user.IsNoADS()) return;
    user.SendYkPellwick(PellwickHelper::YK_EVENT_SHOWCROSS, LevelType::MAX_UNLOCK_LEVEL, {action, pos});
}

void UserData::SendNewOutfifYK(NewOutfif action) {}

void UserData::LoginTimeToInstall() {}

// Compares the start count with the count stored at the first pass. Passed on start 3, a level
// gives true until start 4. Ask after SeneGameEndYk: a level started but never passed compares
// with 0 and gives false, while one never started gives true.
bool UserData::IsFirstPass(int levelId) const {
    int starts = PlayerPrefs::GetInt(LevelKey(kLevelCnt, levelId));
    int firstPass = PlayerPrefs::GetInt(LevelKey(kLevelPass, levelId));
    Debug::Log("Level " + std::to_string(levelId) + " starts " + std::to_string(starts) +
               ", first passed at start " + std::to_string(firstPass));
    return starts == firstPass;
}

// Keeps time in the background out of the level duration. On return the start time moves forward
// by the length of the pause: started at 100 and paused for 30, the level counts from 130, so an
// end at 190 reports 60.
void UserData::OnApplicationPause(bool isPause) {
    if (isPause) {
        startPauseTime = engine::Clock::Now();
        return;
    }
    // Outside a run there is no timer to correct, so the pause is ignored.
    if (!_isOnGame) return;
    _startGameSeconds += std::chrono::duration<double>(engine::Clock::Now() - startPauseTime).count();
}

// Overwrites any date stored before, so the caller decides whether this is the first run.
void UserData::SetInstallDate() {
    PlayerPrefs::SetString(InstallDate, engine::InvariantDateTimeText(engine::Clock::LocalUnixSeconds()));
}

// The name itself is the preference key, so it must not clash with other keys. The flag is saved
// at once.
void UserData::SetSendLoginLog(const std::string& name) {
    PlayerPrefs::SetInt(name, 1);
    PlayerPrefs::Save();
}

bool UserData::IsSendLoginLog(const std::string& name) {
    return PlayerPrefs::GetInt(name) == 1;
}

int UserData::WatchInter() const {
    return PlayerPrefs::GetInt(KeyName(KEY::WATCH_INTER));
}
// Takes the new total, not an increment. Storing the same total again repeats a listed social
// event, while the attribution milestones stay quiet thanks to their flags.
void UserData::SetWatchInter(int value) {
    PlayerPrefs::SetInt(KeyName(KEY::WATCH_INTER), value);
    SendSocialMilestone(Define::watch_inter_or_reward, "watch_inter_", value);
    SendAttributionMilestones(value, kInterMilestones, true);
}

int UserData::WatchReward() const {
    return PlayerPrefs::GetInt(KeyName(KEY::WATCH_REWARD));
}
// Shares its list of social values with the interstitial counter but has attribution milestones of
// its own.
void UserData::SetWatchReward(int value) {
    PlayerPrefs::SetInt(KeyName(KEY::WATCH_REWARD), value);
    SendSocialMilestone(Define::watch_inter_or_reward, "watch_rewarded_", value);
    SendAttributionMilestones(value, kRewardMilestones, true);
}

int UserData::ClickInter() const {
    return PlayerPrefs::GetInt(KeyName(KEY::CLICK_INTER));
}
// Clicks have social milestones only, so nothing here calls Save.
void UserData::SetClickInter(int value) {
    PlayerPrefs::SetInt(KeyName(KEY::CLICK_INTER), value);
    SendSocialMilestone(Define::click_inter_or_reward, "click_inter_", value);
}

int UserData::ClickReward() const {
    return PlayerPrefs::GetInt(KeyName(KEY::CLICK_REWARD));
}
void UserData::SetClickReward(int value) {
    PlayerPrefs::SetInt(KeyName(KEY::CLICK_REWARD), value);
    SendSocialMilestone(Define::click_inter_or_reward, "click_rewarded_", value);
}
