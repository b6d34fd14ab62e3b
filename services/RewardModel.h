#pragma once
// The review panel's switches as the native side answers them.
#include "engine/data/Json.h"

struct RewardModel {
    bool ifButtShow = false;
    int buttCloseCountdown = 0;  // seconds before the close button appears
};
ENGINE_JSON_RECORD(RewardModel, ifButtShow, buttCloseCountdown)
