#pragma once
// The player's saved state: coins, levels, outfits, home floors, side stories, the replay list, flags and
// counters. One instance per run, made on first use. Simple values live under fixed preference keys and
// are read and written through at once; the five structured records are JSON texts under one key each,
// rewritten whole by their Save operation after a change.
//
// The class is split over several sources: UserData.cpp keeps creation, the records, loading and the
// start-up repair; the rules that change the state live beside it (UserDataWardrobe.cpp for outfits,
// UserDataDecoration.cpp for the home floors, UserDataEconomy.cpp for progress, rewards and sign-in,
// UserDataPurchases.cpp for purchases), and UserDataEvents.cpp reports player events.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/BranchLevelInfo.h"
#include "engine/core/Time.h"
#include "engine/data/OrderedMap.h"
#include "services/PellwickValue.h"

class PlayerDressInfo;
class NewPlayerDressInfo;
class PlayerBranchInfo;
class PlayerDecorationInfo;
class ItemTemplate;
class DressUpItemTemplate;
struct Branch;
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
    // How a level ended, as "levelEnd" reports it.
    enum class GameEndType { FAIL = 0, SUCCESS = 1, INTO_GDPR = 2, RESULT_BACK = 3 };
    // Which level tags a tracking event: the current one, the highest unlocked one, or the one before.
    enum class LevelType { CURR_LEVEL = 0, MAX_UNLOCK_LEVEL = 1, LAST_LEVEL = 2 };
    enum class BranchPopAction { POP = 0, CLICK_AD = 1, INTO_BRANCH = 2 };
    // Why coins were paid through the coin counter.
    enum class CoinChange {
        None = 0,
        DressSkin = 1,
        DressFurniture = 2,
        CoinRelive = 3,
        CoinReward = 4,
        GameSuccess = 5,
        CoinDouble = 6,
        CoinTip = 7,
    };
    // Where an outfit was won, and where a furniture piece was won.
    enum class SkinSource { SETTLEMENT = 1, DRESSUP = 2, FURNITURE = 3 };
    enum class Furniture { RESULT = 1, FURNITURE = 2 };
    enum class DailyReward {
        SHOW_VIEW = 0,
        AWARD = 1,
        CLICK_DOUBLE_AWARD = 2,
        GET_DOUBLE_AWARD = 3,
        CLICK_NEXT_AWARD = 4,
        GET_NEXT_AWARD = 5,
        NO_THANKS = 6,
    };
    // A purchase step, and the product it is for.
    enum class IapAction { START = 0, SUCCESS = 1, FAIL = 2 };
    enum class IapType {
        None = 0,
        NoAds = 1,
        Gift499 = 2,
        DiscountGift499 = 3,
        Gift699 = 4,
        DiscountGift699 = 5,
    };
    enum class NewOutfif { Show = 0, Reward = 1, RewardSuccess = 2, NoThanks = 3 };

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

    // Progress outside the home and the wardrobe (UserDataEconomy.cpp). Coins move through SetGold.
    // The first story (table order) listing the level; 0 when none does.
    int GetStoryIndexByLevel(int levelIndex) const;
    // A level in no story is logged and compared with the last level of story 1.
    bool CheckIsLastLevelInStory(int levelIndex) const;
    // Some story ends with the level.
    bool CheckIsLastLevelInCurrentStory(int levelIndex) const;
    // The replay list (story numbers still to replay); each change is saved.
    bool CheckInHaveRandomStory(int index) const;
    void RemoveRandomStory(int index);
    void ClearRandomStory();
    // A third answer, once unlocked for a level's choice, stays unlocked.
    bool CheckThirdOption(int level, int chooseId) const;
    void UnLockThirdOption(int level, int chooseId);
    // Side stories by number. Null when the side story has no record.
    Branch* GetBranchByIndex(int index);
    int GetCurrentBranchLevelTotalCount(int index) const;
    // The level to play next; 0 (logged) when the record is missing or past the side story's end.
    int GetCurrentBranchLevelId(int index);
    // Some side story with a record is not finished.
    bool CheckBranchRedPoint();
    // An unfinished side story drawn at random (engine::Random); 0 when all are finished.
    int GetRandomBranchIndex();
    // The outfit-reward box still has an outfit to give.
    bool CheckActiveItem() const;
    // The next reward outfit the player lacks, after the last one drawn ("skinIndex", which it moves);
    // null when every reward outfit is owned. Granting it is the caller's.
    const DressUpItemTemplate* GetActiveDressItem();
    // The older draw over the old skin keys; it shares "skinIndex".
    int ActiveUseSkin();
    // The day (0 to 6) of the sign-in award due today, or -1; by the device's local date.
    int SigninAward() const;
    void AwardSignin();
    // The tutorials still to show; stored inverted (1 = done).
    bool GuideActive() const;
    void SetGuideActive(bool value);
    bool BranchGuideActive() const;
    void SetBranchGuideActive(bool value);
    // Interstitials may be shown: ads not removed and a level past level_adstart unlocked.
    bool IsCheckIns() const;

    // Purchases (UserDataPurchases.cpp). `from` is the entry point: 1 the home's no-ads button, 2 the
    // store, 3 the bundle offer. Only one purchase waits at a time; a new Buy replaces it.
    void Buy(const std::string& productKey, int from, const std::string& IapId,
             std::function<void()> SuccessCall);
    // Grants the goods of a product key of the store table.
    void OnShopPurchaseSuccess(const std::string& key);
    // Restored bundles grant their goods only while none were granted.
    void RestorePurchase(std::function<void()> SuccessCall);
    // Re-grants at start what the purchase manager marks as bought.
    void CheckIap();
    // The bundle goods: three pieces of floor 1, outfits 17 to 19, 10000 coins and no adverts.
    void GetGiftPackageItem(const std::string& key);
    bool CheckGiftPackageBought() const;
    void RemoveAds();
    bool IsNoADS() const;
    void SetIsNoADS(bool value);

    // The bus listener of GAME_START_YK_TAG.
    static void GameStartTag(GameStartType type);

    // Player event reports (UserDataEvents.cpp). Story events go to the tracking client tagged by a
    // LevelType; side-story events are tagged with the side-story level. Milestones go to the social
    // SDK and, once per install, to the attribution helper.
    // A level start counts the start of the current level and stamps the start time.
    void SendGameStartYk(int step);
    void SendGameBranchStartYk(int step);
    // A story level's first pass stores its start count, sends the level milestones and unlocks the
    // next level.
    void SeneGameEndYk(GameEndType endType, bool isPass);
    void SendGameEndYkByResultBack();
    void SendGameBranchEndYk(GameEndType endType, bool isPass);
    void SendGameBranchEndYkByResultBack();
    void SendChooseStartYK();
    void SendChooseBranchStartYK();
    void SendChooseEndYK(int itemId, bool isPass);
    void SendChooseBranchEndYk(int itemId, bool isPass);
    void SendGameBranchPop(BranchPopAction action);
    void SendGetSkin(const std::string& name, int getType, SkinSource source);
    void SendGetFurniture(const std::string& name, int getType, Furniture source);
    void SendSaveFurniture(const std::string& name);
    void SendDailyReward(DailyReward action);
    void SendIapYK(IapAction action, IapType tem, const std::string& failReason, int from);
    void SendPayYK(int from, const std::string& key, const std::string& price);
    // Keeps the position; sends nothing once adverts were bought away.
    static void SendCrossAdsYK(int pos, int action);
    // Both do nothing.
    void SendNewOutfifYK(NewOutfif action);
    static void LoginTimeToInstall();
    void SendYkPellwick(const std::string& event_str, LevelType levelType,
                        const std::vector<PellwickValue>& param);
    void SendBranchYkPellwick(const std::string& event_str, const std::vector<PellwickValue>& param);

    // The level was first passed at its latest start ("YK_LevelCnt" + id equals "YK_LevelPass" + id).
    bool IsFirstPass(int levelId) const;
    // The tracking client forwards the app's pause and resume; time away does not count as played.
    void OnApplicationPause(bool isPause);
    // Local date and time under "InstallDate".
    static void SetInstallDate();
    static void SetSendLoginLog(const std::string& name);
    static bool IsSendLoginLog(const std::string& name);

    // Advert counters ("WATCH_INTER", "WATCH_REWARD", "CLICK_INTER", "CLICK_REWARD"). Storing a listed
    // value sends its social milestone; the watch counters also catch up on attribution milestones.
    int WatchInter() const;
    void SetWatchInter(int value);
    int WatchReward() const;
    void SetWatchReward(int value);
    int ClickInter() const;
    void SetClickInter(int value);
    int ClickReward() const;
    void SetClickReward(int value);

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
