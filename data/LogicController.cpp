/*
 * Ties the cooldown to this object's life: Start loads it, Update advances it, OnDestroy stores
 * it.
 */
#include "data/LogicController.h"

#include "data/CooldownManager.h"

void LogicController::Start() {
    CooldownManager::Init();
}

void LogicController::Update() {
    CooldownManager::Update();
    // Copied after the tick, so a point gained in this frame already shows.
    CurrentSystemTime = CooldownManager::CurrentSystemTime;
    CurrentAddTime = CooldownManager::CurrentAddTime;
    CurrentStaminaCount = CooldownManager::CurrentStaminaCount;
}

void LogicController::OnDestroy() {
    CooldownManager::SaveData();
}
