#pragma once
// A side story's progress: whether every level was passed once, and the next level to play (0-based).
#include "engine/data/JsonCodec.h"

struct Branch {
    bool Finished = false;
    int CurrentLevelIndex = 0;
};
ENGINE_JSON_RECORD(Branch, Finished, CurrentLevelIndex)
