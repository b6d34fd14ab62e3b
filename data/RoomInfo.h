#pragma once
// One home floor: the pieces it owns and holds, its three sale slots and whether it is open.
#include <array>
#include <vector>

#include "data/FurnitureInfo.h"
#include "engine/data/JsonCodec.h"

struct RoomInfo {
    std::vector<int> OwnFurnitureIdList;  // in the order bought
    bool IsUnlocked = false;
    std::array<FurnitureInfo, 3> CurrentSaleFurnitureInfoList{};
    int MaxFurnitureCount = 0;
    std::vector<int> AllFurnitureIdList;  // in table order
    bool IsBuyAll = false;                // the floor's bonus was given while all floors were open
};
ENGINE_JSON_RECORD(RoomInfo, OwnFurnitureIdList, IsUnlocked, CurrentSaleFurnitureInfoList, MaxFurnitureCount,
                   AllFurnitureIdList, IsBuyAll)
