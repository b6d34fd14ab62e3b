#pragma once
// The stamina ticker: one persistent object named "LogicController" drives CooldownManager every frame,
// with the rule on or off, and saves it a last time when it goes away. Its fields mirror the manager's
// values for inspection.
#include "engine/core/MonoBehaviour.h"

class LogicController : public engine::MonoBehaviour {
public:
    double CurrentSystemTime = 0;
    float CurrentAddTime = 0;
    int CurrentStaminaCount = 0;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
};
