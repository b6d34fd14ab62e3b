/*
 * Searches one floor's lists for the next piece to offer, testing the sale slots and the owned ids
 * in table order.
 */
#include "data/RoomInfo.h"

#include <algorithm>

namespace {
bool Holds(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}
}  // namespace

int RoomInfo::GetNextShowFurnitureId() const {
    for (int id : AllFurnitureIdList)
        if (GetChangeShowFurnitureIndex(id) < 0 && !Holds(OwnFurnitureIdList, id)) return id;
    return 0;
}

int RoomInfo::GetNextNotOwnFurnitureId() const {
    for (int id : AllFurnitureIdList)
        if (!Holds(OwnFurnitureIdList, id)) return id;
    return 0;
}

int RoomInfo::GetChangeShowFurnitureIndex(int furnitureId) const {
    // Empty slots have Id 0, so without this test a search for 0 would report the first empty slot
    // as a match.
    if (furnitureId == 0) return -1;
    for (size_t i = 0; i < CurrentSaleFurnitureInfoList.size(); ++i)
        if (CurrentSaleFurnitureInfoList[i].Id == furnitureId) return static_cast<int>(i);
    return -1;
}
