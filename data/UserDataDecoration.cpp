// The home floors: granting furniture, floor completion with its bonus outfit, and the home's badge.
#include <array>
#include <string>

#include "data/PlayerDecorationInfo.h"
#include "data/RoomInfo.h"
#include "data/UserData.h"
#include "data/tables/FurnitureTemplate.h"
#include "data/tables/RoomTemplate.h"
#include "engine/core/Debug.h"
#include "engine/data/NumberText.h"

using engine::Debug;

namespace {
// The BuyType of a sale slot that is paid in coins; the badge ignores slots with another type.
constexpr int kCoins = 1;

// The outfit a completed floor grants; 0 (logged) when its room row gives none.
int FloorBonus(const std::string& floorKey) {
    const RoomTemplate* row = RoomTemplate::Tem(floorKey);
    int skinId = 0;
    // The null test must stay first, since the row's Bonus is read right after it. A missing row,
    // text that is not a number and a plain 0 all end the same way.
    if (!row || !engine::NumberText::TryParseInt(row->Bonus, skinId) || skinId == 0) {
        Debug::LogError("Floor " + floorKey + " has no bonus outfit in the room table");
        return 0;
    }
    return skinId;
}

// Only the number of owned ids counts, not which ones: with a MaxFurnitureCount of 9, 8 ids give
// false and 9 give true.
bool IsComplete(const RoomInfo& room) {
    return static_cast<int>(room.OwnFurnitureIdList.size()) >= room.MaxFurnitureCount;
}
}  // namespace

// A false result does not mean that no floor was completed: a floor whose room row gives no bonus
// also returns false with skinId 0, yet the change is kept and saved.
bool UserData::AddDecoration(int id, int& skinId) {
    skinId = 0;
    PlayerDecorationInfo& info = *DecorationInfo;
    if (room_upgrade == 1) {
        // A piece that is not furniture would count towards the floor's completion.
        if (!FurnitureTemplate::Tem(id)) {
            Debug::LogError("AddDecoration: there is no furniture " + std::to_string(id));
            return false;
        }
        info.AddFurniture(id);
        info.ChangeSaleFurniture(id);
        // Read before UnlockNextFloor below, so that the bonus is looked up for the floor just
        // completed and not for its successor.
        int floorNum = info.CurrentUnlockedFloorNum();
        const RoomInfo* floor = info.GetCurrentRoomInfo();
        if (!floor || !IsComplete(*floor)) {
            // The piece is so far only in memory, so the record is saved even though the floor is
            // unfinished.
            SaveDecorationInfo();
            return false;
        }
        skinId = FloorBonus(std::to_string(floorNum));
        if (skinId != 0) NewUnlock(skinId);
        info.UnlockNextFloor();
        SaveDecorationInfo();
        return skinId != 0;
    }
    if (room_upgrade == 2) {
        bool granted = false;
        for (auto& [key, room] : info.RoomInfoList) {
            if (!IsComplete(room) || room.IsBuyAll) continue;
            // IsBuyAll marks the floor as handled, with or without a bonus, so later calls pass
            // over it. The break limits a call to one floor: if two complete floors are unmarked,
            // the second waits for the next call.
            room.IsBuyAll = true;
            skinId = FloorBonus(info.GetRoomFloorNumber(room));
            if (skinId != 0) NewUnlock(skinId);
            granted = skinId != 0;
            break;
        }
        SaveDecorationInfo();
        return granted;
    }
    return false;
}

bool UserData::CheckDecorationRedPoint() const {
    const PlayerDecorationInfo& info = *DecorationInfo;
    const std::array<FurnitureInfo, 3>* slots = nullptr;
    if (room_upgrade == 1) {
        const RoomInfo* room = info.GetCurrentRoomInfo();
        if (!room) return false;
        slots = &room->CurrentSaleFurnitureInfoList;
    } else if (room_upgrade == 2) {
        slots = &info.CurrentSaleFurnitureInfoList;
    } else {
        return false;
    }
    int coins = Gold();
    for (const FurnitureInfo& slot : *slots) {
        // Id 0 is an empty slot, skipped before the lookup so that it is not logged as missing
        // from the table.
        if (slot.Id == 0) continue;
        const FurnitureTemplate* row = FurnitureTemplate::Tem(slot.Id);
        if (!row) {
            Debug::LogError("A sale slot offers furniture " + std::to_string(slot.Id) +
                            ", which the table lacks");
            continue;
        }
        // Having exactly the price is enough: 500 coins light the badge for a piece costing 500.
        if (!info.CheckIsOwn(slot.Id) && slot.BuyType == kCoins && coins >= row->BuyPrice) return true;
    }
    return false;
}

RoomInfo* UserData::GetCurrentRoomInfo() {
    return DecorationInfo->GetCurrentRoomInfo();
}

RoomInfo* UserData::GetRoomInfoByFloorNum(int floorNum) {
    // Floors are keyed by their number as decimal text, so floor 3 is found under "3".
    RoomInfo* room = DecorationInfo->RoomInfoList.Find(std::to_string(floorNum));
    if (!room) Debug::LogError("The home has no floor " + std::to_string(floorNum));
    return room;
}

int UserData::GetCurrentFloorNum() const {
    return DecorationInfo->CurrentUnlockedFloorNum();
}

int UserData::GetLastFloorNum() const {
    return DecorationInfo->LastUnlockedFloorNum;
}

void UserData::UnlockNextFloor() {
    DecorationInfo->UnlockNextFloor();
}

void UserData::UnlockedFloor(int floorNum) {
    DecorationInfo->UnlockFloor(floorNum);
    SaveDecorationInfo();
}

bool UserData::CheckIsOwnFurniture(int floorNum, int furnitureId) const {
    return DecorationInfo->CheckIsOwn(floorNum, furnitureId);
}

bool UserData::CheckIsOwnFurniture(int furnitureId) const {
    return DecorationInfo->CheckIsOwn(furnitureId);
}

int UserData::GetFocusFloor_AB() const {
    return DecorationInfo->GetFocusFloor_AB();
}
