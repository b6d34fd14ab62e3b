#pragma once
// The home floors, stored as one JSON record: each floor's state by floor number ("1" up, in floor order),
// the floor being furnished, the shared sale slots and the two marks the start-up repair works from.
#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "data/FurnitureInfo.h"
#include "data/RoomInfo.h"
#include "engine/data/JsonCodec.h"
#include "engine/data/OrderedMap.h"

class PlayerDecorationInfo {
public:
    // One floor per row of the room table, floor 1's first pieces on sale for coins; nothing unlocked.
    PlayerDecorationInfo();

    // The floor being furnished (1-based).
    int CurrentUnlockedFloorNum() const;
    void SetCurrentUnlockedFloorNum(int floorNum) { currentUnlockedFloorNum = floorNum; }

    int LastUnlockedFloorNum = 0;
    int MaxFloorNumber = 0;
    engine::OrderedMap<std::string, RoomInfo> RoomInfoList;
    std::array<FurnitureInfo, 3> CurrentSaleFurnitureInfoList{};
    // The decoration mode the record was last repaired for.
    int DecorationType = 0;
    // Always 0 in this build; a stored other value asks the start-up repair for a one-time reset.
    int DirectionType = 0;

    // Unlocks the floor and makes it the one being furnished; a floor the record lacks changes nothing.
    void UnlockFloor(int floorNum);

private:
    int currentUnlockedFloorNum = 0;

    // The floor number is written first, as the record has always been stored.
    friend void EngineJsonWrite(nlohmann::ordered_json& json, const PlayerDecorationInfo& info);
    friend bool EngineJsonRead(const nlohmann::ordered_json& json, PlayerDecorationInfo& info,
                               engine::JsonError& error);
};
