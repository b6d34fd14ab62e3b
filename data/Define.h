#pragma once
// The game's constants: balance values (some filled from the constant table by Init), the build's
// language code, the settings page's links, the event milestones, and the game's bus messages.
#include <array>
#include <string>

#include "engine/data/OrderedMap.h"

struct Define {
    // Bus messages of the game; the numbers are fixed. The comment gives each one's payload.
    enum class Msg {
        HOME_CROSS = 0,                  // int slot, bool isActive
        SHOW_ACTION = 1,                 // std::vector<std::string> answer labels
        SELECT_OK = 2,                   // none
        SELECT_ERROR = 3,                // none
        RESET_MARK = 4,                  // none
        LEVEL_END = 5,                   // none
        DO_ANI = 6,                      // none
        Speed = 7,                       // bool
        REFRESH_GOLD = 8,                // none
        SHOW_OR_SHIDE_GOLD = 9,          // bool visible
        GAME_START_YK_TAG = 10,          // UserData::GameStartType
        HIDE_ADS = 11,                   // none
        CHANGE_SKIN = 12,                // int bodyId
        CHANGE_SKIN1 = 13,               // none
        CHANGE_DECORATION = 14,          // int index, std::string itemNames
        On_PAI_SUCCESS = 15,             // none
        ABTest_Init = 16,                // none
        ADD_PROGRESS = 17,               // bool isAdd
        GUIDE_SHOW = 18,                 // bool isActive
        SHOW_DRESS_EFF = 19,             // int layer
        CHANGE_FURNITURE = 20,           // int id, bool isUnlocked
        HIDE_FURNITURE = 21,             // int id
        CHANGE_FURNITURE_FINISHED = 22,  // none
        UNLOCKED_NEXT = 23,              // none
        REFRESH_REDPOINT = 24,           // none
        CHANGE_SCENE = 25,               // none
        PLAY_NPC_ANIMATION = 26,         // int floorNum, engine::Vector3 pos
        ON_POP_CALL = 27,                // none
        REFRESH_STAMINA = 28,            // none
        REFRESH_UNLOCKED = 29,           // none
    };

    // Filled by Init; 0 until then.
    static inline int MAX_LEVEL_CNT = 0;
    static inline int Player_init_gold = 0;
    static inline int Pass_level_gold = 0;
    static inline int Pass_Premiumlevel_gold = 0;
    static inline int Relive_cost = 0;
    static inline int Video_Double = 0;
    static inline int Stamina_Max = 0;
    static inline int Stamina_Cooldown = 0;  // seconds per stamina point

    static constexpr int boxMaxLevel = 9999;
    static constexpr std::array<int, 9> levelAchieveds{1, 5, 10, 15, 20, 25, 50, 75, 100};
    static constexpr std::array<int, 5> watch_inter_or_reward{5, 10, 20, 25, 50};
    static constexpr std::array<int, 6> click_inter_or_reward{1, 3, 5, 10, 15, 20};

    // The build's language code: the settings asset's language name in lower case ("english",
    // "chinesetraditional"). Read once per run; the first read loads the settings asset.
    static const std::string& Nationa();
    // The settings page's links, by the name of the button that opens each.
    static const engine::OrderedMap<std::string, std::string>& Url();

    // Fills the table-backed values from the constant table, then the stamina values. The player state
    // calls it once when it is made; calling it again reads the same rows again.
    static void Init();
};
