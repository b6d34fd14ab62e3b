#pragma once
// The player's saved state: coins, levels, outfits, home floors, side stories, the replay list, flags and
// counters. One instance per run, made on first use. Simple values live under fixed preference keys and
// are read and written through at once; the five structured records are JSON texts under one key each,
// rewritten whole by their Save operation after a change.
//
// The class is split over several sources: UserData.cpp keeps creation, the records, loading and the
// start-up repair; the rules that change the state live beside it (UserDataWardrobe.cpp for outfits,
// UserDataDecoration.cpp for the home floors).
#include <memory>
#include <string>
#include <vector>

#include "data/BranchLevelInfo.h"
#include "engine/core/Time.h"
#include "engine/data/OrderedMap.h"

class PlayerDressInfo;
class NewPlayerDressInfo;
class PlayerBranchInfo;
class PlayerDecorationInfo;
class ItemTemplate;
struct RoomInfo;

class UserData {
public:
    // Preference keys; the key text is the value's name (KeyName). USED_SHOE, USED_HAIR and
    // UNPASS_LEVEL_CHOOSE_ID name no stored value.
    enum class KEY {
        SKIN_CNT = 0,
        USED_SKIN = 1,
        USED_SHOE = 2,
        USED_HAIR = 3,
        Gold = 4,
        IS_SHAKE = 5,
        MAX_UNLOCK_LEVEL = 6,
        SIGN_YEAR = 7,
        SIGN_MONTH = 8,
        SIGN_DAY = 9,
        SIGN_INDEX = 10,
        NO_ADS = 11,
        WATCH_INTER = 12,
        WATCH_REWARD = 13,
        CLICK_INTER = 14,
        CLICK_REWARD = 15,
        UNPASS_LEVEL_CHOOSE_ID = 16,
        GUIDE_ACTIE = 17,
        BRANCH_GUIDE_ACTIE = 18,
    };
    // Old dress parts; their names (DressTypeName) are member names of the old dress record.
    enum class DressType { cloth = 0, hair, shoes, curtain, wall, ground, sofa, light, table, carpet };
    static constexpr int DressTypeCount = 10;
    // How the running level was started, as the tracking events report it.
    enum class GameStartType {
        HOME_START = 1,
        SUCCESS_CONTINUE = 2,
        FAILED_GOLD_RELIVE = 3,
        FAILED_VEDIO_RELIVE = 4,
        SUCCESS_RESET = 5,
        LEVEL_SELECT = 6,
        FIRST_HOME_START = 7,
        FAILED_RESTART = 8,
        FURNITURE_NEXT = 9,
        BRANCH_POP = 10,
        BRANCH_POP_NEXT = 11,
        BRANCH_VIEW = 12,
        FIRST_RESTART = 13,
    };

    static const char* KeyName(KEY key);
    static const char* DressTypeName(DressType type);

    // Switches and hand-over values read across the game. The tracking client writes SexualLevelTest,
    // stamina_cooldown, level_adstart and interstitial_delay at every start.
    static inline bool IsRelife = false;  // the level is replayed after a revive
    static inline int CurrentBranchVersion = 0;
    static inline int level_adstart = 1001;     // interstitials once a higher level is unlocked
    static inline int interstitial_delay = 15;  // seconds; nothing reads it
    static inline int SexualLevelTest = 1;      // 1: levels use ResourceIndex, else ResourceIndex_b
    static inline int room_upgrade = 1;         // 1 floor after floor, 2 all floors open, 0 no floors
    static inline int room_optimize = 2;        // level-end variant of the win screen
    static inline int stamina_cooldown = 0;     // 1: the stamina rule is on
    static inline std::vector<std::string> FurnitureOrderList;  // every furniture id, in floor order
    static inline GameStartType currType = GameStartType{0};
    static inline int CrossPos = 0;
    static constexpr const char* InstallDate = "InstallDate";

    // The instance; the first call makes it: first-run defaults, the bus listener, then the records.
    static UserData& Single();
    // Deletes every preference key and forgets the instance (the next Single makes a new one).
    // References taken from Single() must not be kept across it.
    static void Reset();
    // Forgets the instance and keeps the store, as a new run would find it.
    static void Release();

    UserData(const UserData&) = delete;
    UserData& operator=(const UserData&) = delete;
    ~UserData();

    int maxLevelCnt = 0;
    int currGameCnt = 0;

    PlayerDecorationInfo& GetDecorationInfo();
    std::vector<int>& GetRandomStoryList();

    int Gold() const;
    void SetGold(int value);  // any value, negative included
    int UsedSkin() const;
    void SetUsedSkin(int value);
    int SkinRewardProgress() const;
    void SetSkinRewardProgress(int value);
    int MaxUnlockLevel() const;
    void SetMaxUnlockLevel(int value);
    int CurrLevel() const;
    void SetCurrLevel(int value);
    bool IsShake() const;
    void SetIsShake(bool value);
    int ChooseId() const { return chooseId; }
    void SetChooseId(int value) { chooseId = value; }
    bool IsOnGame() const { return _isOnGame; }

    void SaveDressInfo();
    void SaveNewDressInfo();
    void SaveBranchInfo();
    void SaveDecorationInfo();
    void SaveRandomStory();

    // The stored texts of the records.
    std::string DressInfoJson() const;
    void SetDressInfoJson(const std::string& text);
    std::string NewDressInfoJson() const;
    void SetNewDressInfoJson(const std::string& text);
    std::string BranchInfoJson() const;
    void SetBranchInfoJson(const std::string& text);
    std::string DecorationInfoJson() const;
    void SetDecorationInfoJson(const std::string& text);
    std::string HaveRandomStoryJson() const;
    void SetHaveRandomStoryJson(const std::string& text);

    // A record with no stored text, or one that does not read, is rebuilt from its defaults and stored.
    void LoadDressInfo();
    void LoadBranchInfo();
    void LoadNewDressInfo();
    void LoadRandomStory();
    void LoadDecorationInfo();

    // Each fills its record with the first-run defaults and saves it.
    void InitDressAndDecoration();
    void InitDress();
    void InitBranchInfo();
    void InitDecoration();
    void InitRandomStory();  // every story number, in table order

    void InitData();
    void SetStoryData();
    void SetBranchData();
    void InitFurnitureOrder();

    // The start-up repair; running it again changes nothing more.
    void ReviseData();
    void ReviseDecorationData();
    void ReviseMaxLevelCount();
    void ReviseEnergyData();

    // Old skin keys: "1" under "skin" + key, and one more in "SKIN_CNT".
    void UnLock(int key);
    // The old skin key is set.
    bool CheckSkin(int key) const;

    // Outfits (keys of the outfit table). Owning or equipping an index the table lacks is logged and
    // refused. Callers announce the change on the bus themselves.
    // Owns (once) and equips the outfit, then saves the outfits.
    void NewUnlock(int index);
    // In memory only; the caller saves (SaveNewDressInfo).
    void AddBoughtDress(int index);
    void SetEquipDressIndex(int index);
    bool NewCheckIsOwn(int index) const;
    bool NewCheckIsEquip(int index) const;
    int GetNewEquipDressIndex() const;
    // The wardrobe's badges: an outfit sold for coins that the player can afford and does not own yet;
    // a bundle outfit owned but never selected in the wardrobe ("NewSkin" + index still 0).
    bool CheckDressRedPoint() const;
    bool CheckDressNew() const;

    // The old dress state by part. Only the first-run defaults and the home's decoration objects
    // (GetEquipDressDic) use it now.
    // Marks the item's part changed, owns and equips the item, then saves the old dress record.
    void UnLock(const ItemTemplate& it);
    // Marks the item's part in UnlockDress: "hair", "shoe" or "role" for character items, else the
    // item's own part.
    void AddChangeDressToShow(const ItemTemplate& it);
    // In memory only.
    void AddBoughtDress(const std::string& configName);
    void AddBoughtDress(DressType type, int index);
    void AddEquipDress(const std::string& configName);
    void AddEquipDress(DressType type, int index);
    int GetEquipDressIndex(DressType type) const;
    int GetEquipDressIndex(const std::string& typeName) const;
    std::string GetEquipConfigName(DressType type) const;
    const engine::OrderedMap<std::string, int>& GetEquipDressDic() const;
    bool CheckIsOwn(const std::string& name) const;

    // Home floors (the record is GetDecorationInfo()).
    // Grants one piece and saves the home. True when that completed a floor, whose bonus outfit is then
    // owned and equipped and in skinId (else 0); floor after floor, the next floor opens. A piece the
    // furniture table lacks is logged and refused.
    bool AddDecoration(int id, int& skinId);
    // The home's badge: a shown piece no floor owns, sold for coins, that the player can afford.
    bool CheckDecorationRedPoint() const;
    // Null (logged) for a floor the record lacks.
    RoomInfo* GetCurrentRoomInfo();
    RoomInfo* GetRoomInfoByFloorNum(int floorNum);
    int GetCurrentFloorNum() const;
    int GetLastFloorNum() const;
    // In memory only.
    void UnlockNextFloor();
    // Unlocks the floor, makes it current and saves the home.
    void UnlockedFloor(int floorNum);
    bool CheckIsOwnFurniture(int floorNum, int furnitureId) const;
    bool CheckIsOwnFurniture(int furnitureId) const;
    // With all floors open: the floor the home shows first.
    int GetFocusFloor_AB() const;

    // The bus listener of GAME_START_YK_TAG.
    static void GameStartTag(GameStartType type);

    // Old dress parts waiting to be shown changed; not stored.
    engine::OrderedMap<std::string, int> UnlockDress;
    // Story number to its level ids, and side-story number to its levels, in table order.
    engine::OrderedMap<int, std::vector<int>> StoryLevelDic;
    engine::OrderedMap<int, std::vector<BranchLevelInfo>> BranchLevelDic;
    engine::Clock::TimePoint startPauseTime;
    int afterBackgroundGameCnt = 0;

private:
    UserData();
    // Everything of the first Single after the instance is in place.
    void Create();
    void FirstRunDefaults();
    void RegisterListeners();
    void RemoveListeners();

    int chooseId = 0;
    double _startGameSeconds = 0;
    bool _isOnGame = false;
    std::unique_ptr<PlayerDressInfo> DressInfo;
    std::unique_ptr<NewPlayerDressInfo> NewDressInfo;
    std::unique_ptr<PlayerBranchInfo> BranchInfo;
    std::unique_ptr<PlayerDecorationInfo> DecorationInfo;
    std::vector<int> HaveRandomStoryList;

    static inline std::unique_ptr<UserData> instance;
};
