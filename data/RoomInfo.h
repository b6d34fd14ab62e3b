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

    // The first piece, in table order, neither on sale nor owned: what refills a slot. 0 when none is left.
    int GetNextShowFurnitureId() const;
    // The first piece, in table order, the floor does not own; 0 when it owns them all.
    int GetNextNotOwnFurnitureId() const;
    // The sale slot (0 to 2) holding the piece; -1 when none does (an empty slot holds no piece).
    int GetChangeShowFurnitureIndex(int furnitureId) const;
};
ENGINE_JSON_RECORD(RoomInfo, OwnFurnitureIdList, IsUnlocked, CurrentSaleFurnitureInfoList, MaxFurnitureCount,
                   AllFurnitureIdList, IsBuyAll)
