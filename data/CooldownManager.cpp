#include "data/CooldownManager.h"

#include <algorithm>
#include <cmath>

#include "MiniFramework/MsgHandle.h"
#include "data/Define.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {
constexpr const char* kStaminaKey = "Stamina";
constexpr const char* kSystemTimeKey = "CurrentSystemTime";

void SendRefresh() {
    MiniFramework::MsgHandle::Instance().Dispatcher(Define::Msg::REFRESH_STAMINA);
}
}  // namespace

void CooldownManager::Init() {
    CurrentStaminaCount = engine::PlayerPrefs::GetInt(kStaminaKey, Define::Stamina_Max);
    CurrentSystemTime = engine::PlayerPrefs::GetInt(kSystemTimeKey, GetCurrentTime());
    // In 64 bits: a stored time far from now must not overflow. A clock set back gives a negative
    // quotient (points taken away) and a negative remainder.
    int64_t elapsed = static_cast<int64_t>(GetCurrentTime()) - CurrentSystemTime;
    int64_t cooldown = Define::Stamina_Cooldown > 0 ? Define::Stamina_Cooldown : 1;
    CurrentAddTime = static_cast<float>(elapsed % cooldown);
    ChangeStaminaCount(static_cast<int>(elapsed / cooldown));
    CurrentRunTime = static_cast<float>(engine::Time::RealtimeSinceStartup()) - CurrentAddTime;
    if (CurrentStaminaCount <= 0) NeedShowSupplementTip = true;
}

void CooldownManager::Update() {
    float now = static_cast<float>(engine::Time::RealtimeSinceStartup());
    CurrentAddTime = now - CurrentRunTime;
    if (CurrentAddTime >= static_cast<float>(Define::Stamina_Cooldown)) {
        // One point per frame at most; time beyond one interval is dropped.
        CurrentRunTime = now;
        ChangeStaminaCount(1);
    }
    DurationSaveData();
}

void CooldownManager::ChangeStaminaCount(int count) {
    int64_t next = static_cast<int64_t>(CurrentStaminaCount) + count;
    CurrentStaminaCount = static_cast<int>(std::clamp<int64_t>(next, 0, std::max(Define::Stamina_Max, 0)));
    SendRefresh();
}

void CooldownManager::StaminaFull() {
    CurrentStaminaCount = Define::Stamina_Max;
    SendRefresh();
}

bool CooldownManager::CheckStaminaEmpty() {
    return CurrentStaminaCount <= 0;
}

bool CooldownManager::CheckStaminaFull() {
    return CurrentStaminaCount >= Define::Stamina_Max;
}

void CooldownManager::SaveData() {
    engine::PlayerPrefs::SetInt(kStaminaKey, CurrentStaminaCount);
    // The start of the interval in progress, so that the next start resumes the partly grown point.
    engine::PlayerPrefs::SetInt(kSystemTimeKey,
                                GetCurrentTime() - static_cast<int>(std::trunc(CurrentAddTime)));
}

void CooldownManager::DurationSaveData() {
    CurrentCheckSaveTime += engine::Time::DeltaTime();
    if (CurrentCheckSaveTime >= 1.0f) {
        CurrentCheckSaveTime = 0;
        SaveData();
    }
}

int CooldownManager::GetCurrentTime() {
    return static_cast<int>(engine::Clock::LocalUnixSeconds());
}
