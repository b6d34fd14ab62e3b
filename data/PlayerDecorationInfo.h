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

    // The floor being furnished (1-based). With all floors open (UserData::room_upgrade 2) it is the
    // focus floor worked out from what the floors own, not the stored value.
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

    // Everything below changes the record in memory only; the caller saves it.

    // The entry of the floor being furnished; null (logged) when the record lacks it.
    RoomInfo* GetCurrentRoomInfo();
    const RoomInfo* GetCurrentRoomInfo() const;
    // The floor after the current one opens and becomes current; past the last floor the last one stays
    // current and counts as completed.
    void UnlockNextFloor();
    // Whether some floor, or the given floor, owns the piece.
    bool CheckIsOwn(int furnitureId) const;
    bool CheckIsOwn(int floorNum, int furnitureId) const;
    // The floor number under which this very entry is kept; "0" when it is not one of this record's.
    std::string GetRoomFloorNumber(const RoomInfo& info) const;

    // Floor after floor: the current floor owns the piece (once); a floor the record lacks changes nothing.
    void AddFurniture(int furnitureId);
    // The slot that offered a bought piece is refilled for coins (emptied when nothing is left to show);
    // then, if no shown piece is offered for a video, one drawn at random is.
    void ChangeSaleFurniture(int furnitureId);
    // No slot of the current floor offers a piece for a video.
    bool NoVideoFurniture() const;
    int GetVideoBuyCount() const;
    // An older refill that swaps prices between slots; kept for the record, nothing calls it.
    void ChangeSaleFurniture_Test(int furnitureId);
    // At a story's end one of two or more video-priced pieces, drawn at random, becomes coin-priced.
    void ChangeBuyInStoryEnd();
    // What refills a slot, and what a free-furniture reward offers; 0 when nothing is left.
    int GetNextShowFurnitureId() const;
    int GetNextNotOwnFurnitureId() const;

    // All floors open at once, sharing CurrentSaleFurnitureInfoList.
    // The piece goes to the floor its furniture row names (no check for repeats).
    void AddFurniture_AB(int furnitureId);
    void ChangeSaleFurniture_AB(int furnitureId);
    int GetChangeShowFurnitureIndex_AB(int furnitureId) const;
    bool NoVideoFurniture_AB() const;
    int GetVideoBuyCount_AB() const;
    void ChangeSaleFurniture_Test_AB(int furnitureId);
    void ChangeBuyInStoryEnd_AB();
    // The first piece of the whole home, in floor order, neither on sale nor owned; 0 when none.
    int GetNextShowFurnitureId_AB() const;
    // A piece no floor owns, drawn at random; 0 when the home is complete.
    int GetNextNotOwnFurnitureId_AB() const;
    // The first floor owning 5 pieces or fewer; the number of floors when every floor owns more.
    int GetFocusFloor_AB() const;

private:
    RoomInfo* FindRoom(int floorNum);
    const RoomInfo* FindRoom(int floorNum) const;

    int currentUnlockedFloorNum = 0;

    // The floor number is written first, as the record has always been stored.
    friend void EngineJsonWrite(nlohmann::ordered_json& json, const PlayerDecorationInfo& info);
    friend bool EngineJsonRead(const nlohmann::ordered_json& json, PlayerDecorationInfo& info,
                               engine::JsonError& error);
};
