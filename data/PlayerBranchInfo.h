#pragma once
// Side-story progress, stored as one JSON record: side-story number (decimal text) to its progress.
#include <string>

#include "data/Branch.h"
#include "engine/data/JsonCodec.h"
#include "engine/data/OrderedMap.h"

class PlayerBranchInfo {
public:
    PlayerBranchInfo();

    engine::OrderedMap<std::string, Branch> BranchDic;
    int CurrentBranchVersion = 0;

    void Clear() { BranchDic.Clear(); }
};
ENGINE_JSON_RECORD(PlayerBranchInfo, BranchDic, CurrentBranchVersion)
