// Progress outside the home and the wardrobe: stories and the replay list, third answers, side stories,
// the outfit-reward box, the daily sign-in, the tutorial flags and the interstitial gate.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "data/Branch.h"
#include "data/Define.h"
#include "data/NewPlayerDressInfo.h"
#include "data/PlayerBranchInfo.h"
#include "data/UserData.h"
#include "data/tables/DressUpItemTemplate.h"
#include "data/tables/RewardsTemplate.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/data/Random.h"
#include "engine/prefs/PlayerPrefs.h"

using engine::Debug;
using engine::PlayerPrefs;

namespace {
// Kept across runs, so each search for the next outfit or skin goes on from where the last one
// stopped.
constexpr const char* kSkinIndex = "skinIndex";
// Compared with the highest unlocked level: at 1004 SigninAward still answers -1, from 1005 on it
// looks at the dates.
constexpr int kSigninFromLevel = 1005;
constexpr int kSigninDays = 7;

// Level 1003 with choice 2 gives "L_TO_1003_2". The separator keeps pairs such as (1, 12) and (11,
// 2) apart, and unlocks already stored depend on this exact format.
std::string ThirdOptionKey(int level, int chooseId) {
    return "L_TO_" + std::to_string(level) + "_" + std::to_string(chooseId);
}

// Year 0 stands for no date at all, which SigninAward reads as never signed in.
struct LocalDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

// Today on the device's local clock.
LocalDate Today() {
    using namespace std::chrono;
    // The seconds are already shifted to local time, so sys_seconds serves only as a carrier here;
    // converting through a time zone as well would shift them twice.
    sys_seconds local{seconds{engine::Clock::LocalUnixSeconds()}};
    year_month_day date{floor<days>(local)};
    // The chrono month and day convert explicitly to unsigned only, hence the two casts.
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day()))};
}

int Stored(UserData::KEY key) {
    return PlayerPrefs::GetInt(UserData::KeyName(key));
}
}  // namespace

// Searches the stories in dictionary order, so the first story listing the level wins; 0 means
// that no story has it.
int UserData::GetStoryIndexByLevel(int levelIndex) const {
    for (const auto& [number, levels] : StoryLevelDic)
        if (std::find(levels.begin(), levels.end(), levelIndex) != levels.end()) return number;
    return 0;
}

bool UserData::CheckIsLastLevelInStory(int levelIndex) const {
    int story = GetStoryIndexByLevel(levelIndex);
    // A level in no story arrives here as 0. It is logged and compared with story 1, whose list
    // cannot contain it either, so the answer is still false.
    if (!StoryLevelDic.Contains(story)) {
        Debug::LogError("错误，当前关卡为" + std::to_string(levelIndex) + ",无法找到对应故事序号！！！");
        story = 1;
    }
    const std::vector<int>* levels = StoryLevelDic.Find(story);
    // Calling back() on an empty vector is undefined, so a story without levels has to leave here.
    if (!levels || levels->empty()) {
        Debug::LogError("Story " + std::to_string(story) + " has no levels");
        return false;
    }
    return levelIndex == levels->back();
}

// Compares the level with the end of every story instead of finding its own story first. An
// unknown level therefore gives false without an error in the log.
bool UserData::CheckIsLastLevelInCurrentStory(int levelIndex) const {
    for (const auto& [number, levels] : StoryLevelDic)
        if (!levels.empty() && levels.back() == levelIndex) return true;
    return false;
}

bool UserData::CheckInHaveRandomStory(int index) const {
    const auto& list = HaveRandomStoryList;
    return std::find(list.begin(), list.end(), index) != list.end();
}

// Removes one occurrence and saves only when the list really changed.
void UserData::RemoveRandomStory(int index) {
    auto& list = HaveRandomStoryList;
    auto found = std::find(list.begin(), list.end(), index);
    if (found == list.end()) return;
    list.erase(found);
    SaveRandomStory();
}

void UserData::ClearRandomStory() {
    HaveRandomStoryList.clear();
    SaveRandomStory();
}

bool UserData::CheckThirdOption(int level, int chooseId) const {
    return PlayerPrefs::GetInt(ThirdOptionKey(level, chooseId)) == 1;
}

void UserData::UnLockThirdOption(int level, int chooseId) {
    PlayerPrefs::SetInt(ThirdOptionKey(level, chooseId), 1);
}

// The progress dictionary is keyed by the number as text. The result is null for a side story
// without stored progress, and callers must check for that.
Branch* UserData::GetBranchByIndex(int index) {
    return BranchInfo->BranchDic.Find(std::to_string(index));
}

int UserData::GetCurrentBranchLevelTotalCount(int index) const {
    const std::vector<BranchLevelInfo>* levels = BranchLevelDic.Find(index);
    return levels ? static_cast<int>(levels->size()) : 0;
}

// Joins two sources: the player's progress gives a zero-based position, the level table turns it
// into a level id. With 3 levels, position 2 gives the last one, while position 3 is logged and
// gives 0.
int UserData::GetCurrentBranchLevelId(int index) {
    const Branch* branch = GetBranchByIndex(index);
    const std::vector<BranchLevelInfo>* levels = BranchLevelDic.Find(index);
    if (!branch || !levels) {
        Debug::LogError("GetCurrentBranchLevelId: side story " + std::to_string(index) +
                        (levels ? " has no stored progress" : " is not in the table"));
        return 0;
    }
    // The stored progress may be from a table with more levels.
    int position = branch->CurrentLevelIndex;
    if (position < 0 || position >= static_cast<int>(levels->size())) {
        Debug::LogError("GetCurrentBranchLevelId: side story " + std::to_string(index) +
                        " is stored at level " + std::to_string(position) + " of " +
                        std::to_string(levels->size()));
        return 0;
    }
    return (*levels)[static_cast<size_t>(position)].LevelId;
}

// Walks the table, not the stored progress, so progress for a side story no longer in the table
// cannot light the badge.
bool UserData::CheckBranchRedPoint() {
    for (const auto& [number, levels] : BranchLevelDic) {
        const Branch* branch = GetBranchByIndex(number);
        if (branch && !branch->Finished) return true;
    }
    return false;
}

// Collects the unfinished side stories first and then draws one of them; 0 means none is open.
int UserData::GetRandomBranchIndex() {
    std::vector<int> open;
    for (const auto& [number, levels] : BranchLevelDic) {
        const Branch* branch = GetBranchByIndex(number);
        if (branch && !branch->Finished) open.push_back(number);
    }
    if (open.empty()) return 0;
    int count = static_cast<int>(open.size());
    // The index relies on Range leaving out its upper bound: with 3 open stories the draw is 0 to
    // 29, and 29 / 10 gives index 2, the last entry.
    return open[static_cast<size_t>(engine::Random::Range(0, count * 10) / 10)];
}

// True while the box is still open at this level and holds at least one outfit the player lacks.
// Reward rows are numbered from 1, and gaps in the numbering are skipped.
bool UserData::CheckActiveItem() const {
    if (MaxUnlockLevel() > Define::boxMaxLevel) return false;
    int rows = static_cast<int>(RewardsTemplate::Dic().Size());
    for (int position = 1; position <= rows; ++position) {
        const RewardsTemplate* row = RewardsTemplate::Tem(position);
        if (row && !NewDressInfo->CheckDressIsOwn(row->itemId)) return true;
    }
    return false;
}

// Goes round the reward rows once, beginning after the row given last time, and returns the first
// outfit not owned. Null means no rows, everything owned, or a reward whose outfit is not in the
// outfit table.
const DressUpItemTemplate* UserData::GetActiveDressItem() {
    int rows = static_cast<int>(RewardsTemplate::Dic().Size());
    if (rows == 0) return nullptr;
    int position = PlayerPrefs::GetInt(kSkinIndex, 0) + 1;
    // A stored last row, or one beyond a table that has become shorter, starts again at row 1.
    if (position < 1 || position > rows) position = 1;
    // The step wraps from 1-based row to 1-based row: with 4 rows, 3 goes to 4 and 4 goes to 1.
    for (int looked = 0; looked < rows; ++looked, position = position % rows + 1) {
        const RewardsTemplate* row = RewardsTemplate::Tem(position);
        if (!row || NewDressInfo->CheckDressIsOwn(row->itemId)) continue;
        // Stored before the outfit is looked up, so a reward with a missing outfit is passed over
        // on the next call.
        PlayerPrefs::SetInt(kSkinIndex, position);
        const DressUpItemTemplate* outfit = DressUpItemTemplate::Tem(row->itemId);
        if (!outfit)
            Debug::LogError("Reward " + std::to_string(position) + " names outfit " +
                            std::to_string(row->itemId) + ", which the outfit table lacks");
        return outfit;
    }
    return nullptr;
}

int UserData::ActiveUseSkin() {
    if (CurrLevel() > Define::boxMaxLevel) return 0;
    int skin = PlayerPrefs::GetInt(kSkinIndex, 1);
    for (int tries = 0; tries < 5; ++tries) {
        // Steps through 2 to 6: 5 goes to 6, and 6 goes back to 2. From a stored 1 to 6, five
        // tries meet each number once, so 0 is returned only when all five are taken.
        skin = skin + 1 >= 7 ? 2 : skin + 1;
        if (!CheckSkin(skin)) {
            PlayerPrefs::SetInt(kSkinIndex, skin);
            return skin;
        }
    }
    return 0;
}

// Returns the index of the reward to hand out, or -1 when there is none now. It changes nothing;
// AwardSignin records the claim.
int UserData::SigninAward() const {
    if (MaxUnlockLevel() < kSigninFromLevel) return -1;
    LocalDate last{Stored(KEY::SIGN_YEAR), Stored(KEY::SIGN_MONTH), Stored(KEY::SIGN_DAY)};
    if (last.year == 0) return 0;
    LocalDate today = Today();
    // The first part that differs decides: 31 January is before 1 February although 31 is greater
    // than 1. A stored date later than today gives -1 until the clock catches up.
    bool beforeToday = last.year != today.year     ? last.year < today.year
                       : last.month != today.month ? last.month < today.month
                                                   : last.day < today.day;
    return beforeToday ? Stored(KEY::SIGN_INDEX) : -1;
}

// Read SigninAward before calling this, because the index moves on here and the date of today
// closes the day.
void UserData::AwardSignin() {
    int index = Stored(KEY::SIGN_INDEX);
    // Read once, so that year, month and day belong to the same moment even around midnight.
    LocalDate today = Today();
    PlayerPrefs::SetInt(KeyName(KEY::SIGN_YEAR), today.year);
    PlayerPrefs::SetInt(KeyName(KEY::SIGN_MONTH), today.month);
    PlayerPrefs::SetInt(KeyName(KEY::SIGN_DAY), today.day);
    // A stored index outside the week starts the week over.
    int next = index < 0 || index >= kSigninDays - 1 ? 0 : index + 1;
    // Index 5 moves to 6, and 6, the last of the seven days, returns to 0.
    PlayerPrefs::SetInt(KeyName(KEY::SIGN_INDEX), next);
}

// The flag is stored inverted: 0 means the tutorial is still active, 1 means it is over. The
// setter below must keep the same inversion.
bool UserData::GuideActive() const {
    return Stored(KEY::GUIDE_ACTIE) == 0;
}

void UserData::SetGuideActive(bool value) {
    PlayerPrefs::SetInt(KeyName(KEY::GUIDE_ACTIE), value ? 0 : 1);
}

bool UserData::BranchGuideActive() const {
    return Stored(KEY::BRANCH_GUIDE_ACTIE) == 0;
}

void UserData::SetBranchGuideActive(bool value) {
    PlayerPrefs::SetInt(KeyName(KEY::BRANCH_GUIDE_ACTIE), value ? 0 : 1);
}

bool UserData::IsCheckIns() const {
    if (IsNoADS()) return false;
    return MaxUnlockLevel() > level_adstart;
}
