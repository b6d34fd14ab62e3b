/*
 * Owns the player's saved state: single values go straight to PlayerPrefs, while the dress,
 * branch, decoration and random story records live in memory and are stored as JSON by their Save
 * methods. Single() builds the one instance through Create, which reads the story tables, writes
 * first-run defaults if needed and then loads the records, rebuilding those that do not read.
 * ReviseData is a separate, later step that brings the loaded progress in line with the current
 * decoration mode and level count. A change to a record is lost unless its Save method is called.
 */
#include "data/UserData.h"

#include <algorithm>
#include <string_view>

#include "MiniFramework/MsgHandle.h"
#include "data/CooldownManager.h"
#include "data/Define.h"
#include "data/LogicController.h"
#include "data/NewPlayerDressInfo.h"
#include "data/PlayerBranchInfo.h"
#include "data/PlayerDecorationInfo.h"
#include "data/PlayerDressInfo.h"
#include "data/tables/BranchTemplate.h"
#include "data/tables/CommonTemplate.h"
#include "data/tables/RoomTemplate.h"
#include "data/tables/StoryTemplate.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/data/Json.h"
#include "engine/data/NumberText.h"
#include "engine/data/TextSplit.h"
#include "engine/prefs/PlayerPrefs.h"

using engine::Debug;
using engine::PlayerPrefs;

namespace {
// Except for kLogicController, which names a game object, these are PlayerPrefs keys: changing a
// text cuts players off from the value already stored under the old one.
constexpr const char* kIsFirst = "IsFirst";
constexpr const char* kGold = "Gold";
constexpr const char* kUsedSkin = "USED_SKIN";
constexpr const char* kSkinRewardProgress = "SkinRewardProgress";
constexpr const char* kSkinCnt = "SKIN_CNT";
constexpr const char* kMaxUnlockLevel = "MAX_UNLOCK_LEVEL";
constexpr const char* kCurrLevel = "currlevelId";
constexpr const char* kIsShake = "IS_SHAKE";
constexpr const char* kLevelMaxCnt = "LEVEL_MAX_CNT";
constexpr const char* kDressInfoJson = "DressInfoJson";
constexpr const char* kNewDressInfoJson = "NewDressInfoJson";
constexpr const char* kBranchInfoJson = "BranchInfoJson";
constexpr const char* kDecorationInfoJson = "DecorationInfoJson";
constexpr const char* kHaveRandomStoryJson = "HaveRandomStoryJson";
constexpr const char* kLogicController = "LogicController";

// Level ids are 1000 plus the level's number, so this is level 1; ReviseMaxLevelCount relies on
// the same offset.
constexpr int kFirstLevel = 1001;
constexpr int kCoins = 1;

// An empty table cell is an empty list, not one empty entry.
std::vector<std::string_view> SplitText(std::string_view text, char separator) {
    if (text.empty()) return {};
    return engine::SplitViews(text, separator);
}

// A list of numbers from a table cell; a part that is not a number is logged and left out.
std::vector<int> ReadNumbers(std::string_view text, const std::string& where) {
    // A bad part does not spoil the rest: "1001,x,1003" gives 1001 and 1003.
    std::vector<int> numbers;
    for (std::string_view part : SplitText(text, ',')) {
        int number = 0;
        if (engine::NumberText::TryParseInt(part, number))
            numbers.push_back(number);
        else
            Debug::LogError(where + " lists \"" + std::string(part) + "\", which is not a number");
    }
    return numbers;
}

// Blanks around the word are ignored, so " null\n" counts, but the case must match.
bool IsNullText(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text == "null";
}

// Reads a stored record. A text holding none (null, or not the record's JSON) is logged and answered
// with false, leaving `out` as it was, so the caller rebuilds the record from its defaults.
template <class T>
bool ReadStoredRecord(const char* key, const std::string& text, T& out) {
    // Tested before parsing, so that a stored null gets its own, milder log line.
    if (IsNullText(text)) {
        Debug::LogWarning(std::string("The stored ") + key + " is null; it is rebuilt from its defaults");
        return false;
    }
    if (engine::Json::FromJson(text, out)) return true;
    // The log shows at most the first 200 characters, since a record can be long.
    constexpr size_t kShown = 200;
    Debug::LogError(std::string("The stored ") + key +
                    " does not read as its record; it is rebuilt from its " +
                    "defaults. It held: " + text.substr(0, kShown) + (text.size() > kShown ? "..." : ""));
    return false;
}

// Counts the entries of the owned list, not distinct ids. The cast keeps the comparison signed; a
// floor with a maximum of 0 counts as complete.
bool IsFloorComplete(const RoomInfo& room) {
    return static_cast<int>(room.OwnFurnitureIdList.size()) >= room.MaxFurnitureCount;
}

// The sale slots and the floor's list of pieces stay as they were; a caller that opens the floor
// again refills the slots itself.
void EmptyFloor(RoomInfo& room) {
    room.OwnFurnitureIdList.clear();
    room.IsUnlocked = false;
    room.IsBuyAll = false;
}

// Offers the floor's first pieces it does not own, for coins.
void RefillSaleSlots(RoomInfo& room) {
    auto& slots = room.CurrentSaleFurnitureInfoList;
    // Emptying the slots first leaves Id 0 in those the loop below cannot fill.
    for (FurnitureInfo& slot : slots) slot.SetData(0, kCoins);
    size_t next = 0;
    for (int id : room.AllFurnitureIdList) {
        if (next == slots.size()) break;
        const auto& owned = room.OwnFurnitureIdList;
        // The slot index moves on only when a piece is placed: with pieces 11, 12, 13, 14 and 12
        // owned, the slots get 11, 13 and 14.
        if (std::find(owned.begin(), owned.end(), id) == owned.end()) slots[next++].Id = id;
    }
}

// A record last used with all floors open goes back to furnishing floor after floor: the first
// incomplete floor becomes the one being furnished and the floors above it start over.
void ConvertFromSharedSlots(PlayerDecorationInfo& info) {
    RoomInfo* target = nullptr;
    std::string targetKey;
    for (auto& [key, room] : info.RoomInfoList) {
        // This test comes first, so floors after the target are emptied even if complete. With
        // floor 1 full, floor 2 partly owned and floor 3 full, floor 2 becomes the target and
        // floor 3 is emptied.
        if (target) {
            EmptyFloor(room);
        } else if (!IsFloorComplete(room)) {
            target = &room;
            targetKey = key;
        }
    }
    if (target) {
        int floorNum = 0;
        if (engine::NumberText::TryParseInt(targetKey, floorNum))
            info.SetCurrentUnlockedFloorNum(floorNum);
        else
            Debug::LogError("The stored home floors name a floor \"" + targetKey +
                            "\"; the current floor stays " + std::to_string(info.CurrentUnlockedFloorNum()));
        // The target keeps the pieces it owns; its slots are refilled because the mode being left
        // sold from the shared list instead.
        target->IsUnlocked = true;
        RefillSaleSlots(*target);
        return;
    }
    // Reached only when no floor is incomplete: the floors are opened and their bonus is marked as
    // given.
    for (auto& [key, room] : info.RoomInfoList) {
        room.IsBuyAll = true;
        room.IsUnlocked = true;
    }
    // The caller converts only when room_upgrade is not 2, so the getter gives the stored floor
    // here, not the focus floor. With nothing left to sell, that floor's slots are emptied.
    if (RoomInfo* current = info.RoomInfoList.Find(std::to_string(info.CurrentUnlockedFloorNum())))
        for (FurnitureInfo& slot : current->CurrentSaleFurnitureInfoList) slot.Id = 0;
}
}  // namespace

const char* UserData::KeyName(KEY key) {
    // The position in the array is the key's enum value, so a new key needs its name at the same
    // place.
    static constexpr const char* names[] = {"SKIN_CNT",
                                            "USED_SKIN",
                                            "USED_SHOE",
                                            "USED_HAIR",
                                            "Gold",
                                            "IS_SHAKE",
                                            "MAX_UNLOCK_LEVEL",
                                            "SIGN_YEAR",
                                            "SIGN_MONTH",
                                            "SIGN_DAY",
                                            "SIGN_INDEX",
                                            "NO_ADS",
                                            "WATCH_INTER",
                                            "WATCH_REWARD",
                                            "CLICK_INTER",
                                            "CLICK_REWARD",
                                            "UNPASS_LEVEL_CHOOSE_ID",
                                            "GUIDE_ACTIE",
                                            "BRANCH_GUIDE_ACTIE"};
    auto index = static_cast<size_t>(key);
    // A negative value turns into a huge size_t in the cast, so this one comparison catches both
    // ends of the range.
    return index < std::size(names) ? names[index] : "";
}

const char* UserData::DressTypeName(DressType type) {
    // Listed in enum order. PlayerDressInfo uses these texts as its dictionary keys, so renaming
    // one would hide what is already stored for that part.
    static constexpr const char* names[DressTypeCount] = {"cloth",  "hair", "shoes", "curtain", "wall",
                                                          "ground", "sofa", "light", "table",   "carpet"};
    auto index = static_cast<size_t>(type);
    return index < std::size(names) ? names[index] : "";
}

UserData::UserData() : startPauseTime(engine::Clock::Now()) {}

// Defined here, where the record types are complete, as deleting the owned records requires.
UserData::~UserData() = default;

UserData& UserData::Single() {
    if (!instance) {
        // In place before anything else runs, so a Single() from inside the steps finds it.
        instance.reset(new UserData());
        instance->Create();
    }
    return *instance;
}

// Release writes nothing back, so the store stays wiped. The next Single() then finds no IsFirst
// mark and makes the defaults again.
void UserData::Reset() {
    PlayerPrefs::DeleteAll();
    if (!instance) return;
    instance->StoryLevelDic.Clear();
    instance->UnlockDress.Clear();
    Release();
}

void UserData::Release() {
    if (!instance) return;
    // The listener was registered with this object as its owner, so it has to go before the object
    // does.
    instance->RemoveListeners();
    instance.reset();
}

// The order matters: the tables come first because the default branch and random story records are
// built from their dictionaries, and the defaults come before the loads, which read them back from
// PlayerPrefs.
void UserData::Create() {
    SetStoryData();
    SetBranchData();
    if (PlayerPrefs::GetString(kIsFirst).empty()) FirstRunDefaults();
    InitData();
    // Taken after InitData; ReviseMaxLevelCount later replaces both values with the count from the
    // constant table.
    maxLevelCnt = Define::MAX_LEVEL_CNT;
    RegisterListeners();
    LoadDressInfo();
    LoadBranchInfo();
    LoadNewDressInfo();
    LoadRandomStory();
    LoadDecorationInfo();
}

void UserData::FirstRunDefaults() {
    // The defaults land together with the mark that says they were made, or not at all.
    PlayerPrefs::Batch firstRun;
    // The Init steps below write through these pointers, so the records must exist first. Create's
    // loads then replace them with copies read from the store.
    DressInfo = std::make_unique<PlayerDressInfo>();
    NewDressInfo = std::make_unique<NewPlayerDressInfo>();
    BranchInfo = std::make_unique<PlayerBranchInfo>();
    DecorationInfo = std::make_unique<PlayerDecorationInfo>();
    // Read before Define::Init has run; the table's starting coins are 0 as well.
    SetGold(Define::Player_init_gold);
    SetUsedSkin(1);
    SetSkinRewardProgress(0);
    // The same skin that was just set as the used one.
    UnLock(1);
    SetMaxUnlockLevel(kFirstLevel);
    SetCurrLevel(kFirstLevel);
    SetIsShake(true);
    InitDressAndDecoration();
    InitDress();
    InitBranchInfo();
    InitDecoration();
    InitRandomStory();
    // Create tests this mark; without it the defaults would be written again over the player's
    // progress at the next start.
    PlayerPrefs::SetString(kIsFirst, "1");
}

void UserData::RegisterListeners() {
    // The handler captures nothing, as GameStartTag touches only static state; the owner is passed
    // just to the delegate.
    MiniFramework::MsgHandle::Instance().Add(
        Define::Msg::GAME_START_YK_TAG,
        MiniFramework::GllobalDelegate<GameStartType>(this, [](GameStartType type) { GameStartTag(type); }));
}

void UserData::RemoveListeners() {
    // This delegate shares the tag, owner and argument type with the one added, but not its
    // handler, so removal has to match on those.
    MiniFramework::MsgHandle::Instance().Remove(
        Define::Msg::GAME_START_YK_TAG,
        MiniFramework::GllobalDelegate<GameStartType>(this, [](GameStartType) {}));
}

void UserData::GameStartTag(GameStartType type) {
    currType = type;
}

// The reference stays good until the record is loaded again or the instance is released. After
// changing it, call SaveDecorationInfo.
PlayerDecorationInfo& UserData::GetDecorationInfo() {
    return *DecorationInfo;
}

std::vector<int>& UserData::GetRandomStoryList() {
    return HaveRandomStoryList;
}

// These accessors keep no copy in memory: a read asks PlayerPrefs and a write goes to it at once.
int UserData::Gold() const {
    return PlayerPrefs::GetInt(kGold);
}
void UserData::SetGold(int value) {
    PlayerPrefs::SetInt(kGold, value);
}
int UserData::UsedSkin() const {
    return PlayerPrefs::GetInt(kUsedSkin);
}
void UserData::SetUsedSkin(int value) {
    PlayerPrefs::SetInt(kUsedSkin, value);
}
int UserData::SkinRewardProgress() const {
    return PlayerPrefs::GetInt(kSkinRewardProgress);
}
void UserData::SetSkinRewardProgress(int value) {
    PlayerPrefs::SetInt(kSkinRewardProgress, value);
}
int UserData::MaxUnlockLevel() const {
    return PlayerPrefs::GetInt(kMaxUnlockLevel);
}
void UserData::SetMaxUnlockLevel(int value) {
    PlayerPrefs::SetInt(kMaxUnlockLevel, value);
}
int UserData::CurrLevel() const {
    return PlayerPrefs::GetInt(kCurrLevel);
}
void UserData::SetCurrLevel(int value) {
    PlayerPrefs::SetInt(kCurrLevel, value);
}
bool UserData::IsShake() const {
    // A stored number other than 1 reads as off.
    return PlayerPrefs::GetInt(kIsShake) == 1;
}
void UserData::SetIsShake(bool value) {
    PlayerPrefs::SetInt(kIsShake, value ? 1 : 0);
}

std::string UserData::DressInfoJson() const {
    return PlayerPrefs::GetString(kDressInfoJson);
}
void UserData::SetDressInfoJson(const std::string& text) {
    PlayerPrefs::SetString(kDressInfoJson, text);
}
std::string UserData::NewDressInfoJson() const {
    return PlayerPrefs::GetString(kNewDressInfoJson);
}
void UserData::SetNewDressInfoJson(const std::string& text) {
    PlayerPrefs::SetString(kNewDressInfoJson, text);
}
std::string UserData::BranchInfoJson() const {
    return PlayerPrefs::GetString(kBranchInfoJson);
}
void UserData::SetBranchInfoJson(const std::string& text) {
    PlayerPrefs::SetString(kBranchInfoJson, text);
}
std::string UserData::DecorationInfoJson() const {
    return PlayerPrefs::GetString(kDecorationInfoJson);
}
void UserData::SetDecorationInfoJson(const std::string& text) {
    PlayerPrefs::SetString(kDecorationInfoJson, text);
}
std::string UserData::HaveRandomStoryJson() const {
    return PlayerPrefs::GetString(kHaveRandomStoryJson);
}
void UserData::SetHaveRandomStoryJson(const std::string& text) {
    PlayerPrefs::SetString(kHaveRandomStoryJson, text);
}

// The Save methods write the whole record, so several changes can share one call at the end.
void UserData::SaveDressInfo() {
    SetDressInfoJson(engine::Json::ToJson(*DressInfo));
}
void UserData::SaveNewDressInfo() {
    SetNewDressInfoJson(engine::Json::ToJson(*NewDressInfo));
}
void UserData::SaveBranchInfo() {
    SetBranchInfoJson(engine::Json::ToJson(*BranchInfo));
}
void UserData::SaveDecorationInfo() {
    SetDecorationInfoJson(engine::Json::ToJson(*DecorationInfo));
}
void UserData::SaveRandomStory() {
    SetHaveRandomStoryJson(engine::Json::ToJson(HaveRandomStoryList));
}

// The five loads work alike: an empty text is rebuilt without a log line, an unreadable one is
// logged by ReadStoredRecord first. The record goes into its member before the Init step, which
// works on the member and saves it.
void UserData::LoadDressInfo() {
    auto record = std::make_unique<PlayerDressInfo>();
    std::string text = DressInfoJson();
    bool read = !text.empty() && ReadStoredRecord(kDressInfoJson, text, *record);
    DressInfo = std::move(record);
    if (!read) InitDressAndDecoration();
}

void UserData::LoadBranchInfo() {
    auto record = std::make_unique<PlayerBranchInfo>();
    std::string text = BranchInfoJson();
    bool read = !text.empty() && ReadStoredRecord(kBranchInfoJson, text, *record);
    BranchInfo = std::move(record);
    if (!read) InitBranchInfo();
}

void UserData::LoadNewDressInfo() {
    auto record = std::make_unique<NewPlayerDressInfo>();
    std::string text = NewDressInfoJson();
    bool read = !text.empty() && ReadStoredRecord(kNewDressInfoJson, text, *record);
    NewDressInfo = std::move(record);
    if (!read) InitDress();
}

void UserData::LoadRandomStory() {
    std::vector<int> list;
    std::string text = HaveRandomStoryJson();
    bool read = !text.empty() && ReadStoredRecord(kHaveRandomStoryJson, text, list);
    HaveRandomStoryList = std::move(list);
    if (!read) InitRandomStory();
}

void UserData::LoadDecorationInfo() {
    auto record = std::make_unique<PlayerDecorationInfo>();
    std::string text = DecorationInfoJson();
    bool read = !text.empty() && ReadStoredRecord(kDecorationInfoJson, text, *record);
    DecorationInfo = std::move(record);
    if (!read) InitDecoration();
}

// Gives the player item 1 of each part, both owned and equipped, and stores the result.
void UserData::InitDressAndDecoration() {
    for (int i = 0; i < DressTypeCount; ++i) {
        DressInfo->AddBoughtDress(static_cast<DressType>(i), 1);
        DressInfo->AddEquipDress(static_cast<DressType>(i), 1);
    }
    SaveDressInfo();
}

void UserData::InitDress() {
    NewDressInfo->AddBoughtDress(1);
    NewDressInfo->SetEquipDressIndex(1);
    SaveNewDressInfo();
}

void UserData::InitBranchInfo() {
    // Cleared first, so a rebuild leaves no old branches behind.
    BranchInfo->Clear();
    // One empty branch per numbered side story, keyed by the number as text; SetBranchData must
    // have filled the dictionary by now.
    for (const auto& [number, levels] : BranchLevelDic)
        BranchInfo->BranchDic.Add(std::to_string(number), Branch{});
    SaveBranchInfo();
}

void UserData::InitDecoration() {
    // The record was just constructed with its floors from the room table, still locked, so floor
    // 1 has to be opened here.
    DecorationInfo->UnlockFloor(1);
    SaveDecorationInfo();
}

void UserData::InitRandomStory() {
    HaveRandomStoryList.clear();
    // The list starts with the number of each story in StoryLevelDic, so SetStoryData must have
    // run.
    for (const auto& [number, levels] : StoryLevelDic) HaveRandomStoryList.push_back(number);
    SaveRandomStory();
}

void UserData::InitData() {
    Define::Init();
}

void UserData::SetStoryData() {
    for (const auto& [key, row] : StoryTemplate::Dic()) {
        int number = 0;
        if (!engine::NumberText::TryParseInt(key, number)) {
            Debug::LogError("Story \"" + key + "\" is not numbered; it is left out");
            continue;
        }
        // A story with an empty cell still gets an entry, with no levels, and so still counts in
        // InitRandomStory.
        StoryLevelDic[number] = ReadNumbers(row.Levels, "Story " + key);
    }
}

void UserData::SetBranchData() {
    for (const auto& [key, row] : BranchTemplate::Dic()) {
        int number = 0;
        if (!engine::NumberText::TryParseInt(key, number)) {
            Debug::LogError("Side story \"" + key + "\" is not numbered; it is left out");
            continue;
        }
        std::vector<std::string_view> levelIds = SplitText(row.LevelIndex, ',');
        std::vector<std::string_view> icons = SplitText(row.Icon, ',');
        // A mismatch is only logged: levels without an icon keep the default one, and surplus
        // icons are ignored.
        if (icons.size() != levelIds.size())
            Debug::LogError("Side story " + key + " lists " + std::to_string(levelIds.size()) +
                            " levels and " + std::to_string(icons.size()) + " icons");
        std::vector<BranchLevelInfo> levels;
        for (size_t i = 0; i < levelIds.size(); ++i) {
            BranchLevelInfo level;
            if (!engine::NumberText::TryParseInt(levelIds[i], level.LevelId)) {
                Debug::LogError("Side story " + key + " lists level \"" + std::string(levelIds[i]) +
                                "\", which is not a number");
                continue;
            }
            // Icons go by the position in the cell, so a skipped level does not shift them: levels
            // "1001,x,1003" with icons "a,b,c" give 1003 the icon "c".
            if (i < icons.size()) level.Icon = std::string(icons[i]);
            levels.push_back(std::move(level));
        }
        BranchLevelDic[number] = std::move(levels);
    }
}

void UserData::InitFurnitureOrder() {
    // Cleared first, so calling ReviseData again does not list the pieces twice.
    FurnitureOrderList.clear();
    for (const auto& [key, row] : RoomTemplate::Dic())
        for (std::string_view id : SplitText(row.SubIndex, ',')) FurnitureOrderList.emplace_back(id);
}

// Create does not call this, so it has to be called once the instance exists. Cooldowns are
// initialised after ReviseEnergyData has set the stamina cooldown.
void UserData::ReviseData() {
    InitFurnitureOrder();
    ReviseDecorationData();
    ReviseMaxLevelCount();
    ReviseEnergyData();
    CooldownManager::Init();
    // The search by name keeps a second call from adding another ticker; DontDestroyOnLoad lets
    // the first one outlive scene changes.
    if (!engine::GameObject::Find(kLogicController)) {
        engine::GameObject* ticker = engine::GameObject::New(kLogicController);
        ticker->AddComponent<LogicController>();
        engine::Object::DontDestroyOnLoad(ticker);
    }
}

void UserData::ReviseDecorationData() {
    PlayerDecorationInfo& info = *DecorationInfo;
    if (info.DecorationType != room_upgrade) {
        // Only leaving mode 2, with its shared slots, needs a conversion; other changes just
        // record the new mode. Saving the mode keeps the conversion from running again at the next
        // start.
        if (info.DecorationType == 2) ConvertFromSharedSlots(info);
        info.DecorationType = room_upgrade;
        SaveDecorationInfo();
    }
    // Runs after the mode repair and can override the floor it chose. The mark is cleared and
    // saved even if floor 1 is incomplete, so the reset is tried once.
    if (info.DirectionType != 0) {
        info.DirectionType = 0;
        // Once floor 1 is done, the floors above it start over from floor 2.
        const RoomInfo* first = info.RoomInfoList.Find("1");
        RoomInfo* second = info.RoomInfoList.Find("2");
        if (first && second && IsFloorComplete(*first)) {
            // With 5 floors, 2 to 5 are emptied and only 2 is opened again; floor 1 keeps its
            // pieces.
            for (int floorNum = 2; floorNum <= info.MaxFloorNumber; ++floorNum)
                if (RoomInfo* room = info.RoomInfoList.Find(std::to_string(floorNum))) EmptyFloor(*room);
            info.SetCurrentUnlockedFloorNum(2);
            second->IsUnlocked = true;
            RefillSaleSlots(*second);
        }
        SaveDecorationInfo();
    }
}

void UserData::ReviseMaxLevelCount() {
    const CommonTemplate* row = CommonTemplate::Tem("MAX_LEVEL_CNT");
    int count = 0;
    // Without a usable count nothing changes, so a broken table cannot move the player back.
    if (!row || !engine::NumberText::TryParseInt(row->Value, count)) {
        Debug::LogError("The constant table gives no level count; the stored levels are left as they are");
        return;
    }
    Define::MAX_LEVEL_CNT = count;
    maxLevelCnt = count;
    int stored = PlayerPrefs::GetInt(kLevelMaxCnt, 0);
    // The stored count is the one the progress was last adjusted to, so an equal count leaves
    // nothing to do.
    if (stored == count) return;
    if (stored == 0) {
        // A player from before the count was kept resumes at the highest unlocked level.
        SetCurrLevel(MaxUnlockLevel());
    } else if (stored > count && CurrLevel() - 1000 >= count) {
        // Levels were removed from under the player: back to the last one there is.
        SetMaxUnlockLevel(1000 + count);
        SetCurrLevel(1000 + count);
    }
    PlayerPrefs::SetInt(kLevelMaxCnt, Define::MAX_LEVEL_CNT);
}

void UserData::ReviseEnergyData() {
    Define::Stamina_Cooldown = 120;
}

void UserData::UnLock(int key) {
    // The mark's key is "skin" plus the number, so the first run's UnLock(1) writes "skin1". The
    // count is kept under its own key and goes up by one per call.
    PlayerPrefs::SetString("skin" + std::to_string(key), "1");
    PlayerPrefs::SetInt(kSkinCnt, PlayerPrefs::GetInt(kSkinCnt) + 1);
}
