#pragma once
// Stamina: a stock of points (at most Define::Stamina_Max) of which one comes back every
// Define::Stamina_Cooldown seconds. The count and the start of the interval in progress are stored, so
// a restart credits the points earned while the game was closed and keeps a partly grown point.
// The count runs whether or not the stamina rule is switched on; the callers decide what it gates.
// Every change sends Define::Msg::REFRESH_STAMINA.
#include <cstdint>

class CooldownManager {
public:
    CooldownManager() = delete;

    static inline int CurrentStaminaCount = 0;
    // The stored clock time at which the interval in progress at the last save began.
    static inline int CurrentSystemTime = 0;
    // Seconds already grown toward the next point.
    static inline float CurrentAddTime = 0;
    // Real time since start-up at which the current interval began.
    static inline float CurrentRunTime = 0;
    // Frame time since the last save.
    static inline float CurrentCheckSaveTime = 0;
    // Set when the game starts with no stamina; the home screen shows the stamina tip and clears it.
    static inline bool NeedShowSupplementTip = false;

    // Restores the count and its clock from the store and credits the time the game was closed.
    static void Init();
    // Per frame: one regeneration step, then the save step.
    static void Update();
    // Adds count (negative to spend), kept within 0 and Stamina_Max; the next save stores it.
    static void ChangeStaminaCount(int count);
    static void StaminaFull();
    static bool CheckStaminaEmpty();
    static bool CheckStaminaFull();
    static void SaveData();
    // Saves once a second of frame time has gathered.
    static void DurationSaveData();
    // Whole seconds since 1970 on the device's local clock.
    static int GetCurrentTime();
};
