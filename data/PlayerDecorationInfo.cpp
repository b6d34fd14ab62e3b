#include "data/PlayerDecorationInfo.h"

#include <string_view>
#include <vector>

#include "data/tables/RoomTemplate.h"
#include "engine/core/Debug.h"
#include "engine/data/NumberText.h"

namespace {
// A floor's furniture ids from its room row; an id that is not a number is logged and left out.
std::vector<int> FloorFurnitureIds(const RoomTemplate& row) {
    std::vector<int> ids;
    std::string_view rest = row.SubIndex;
    while (!rest.empty()) {
        size_t comma = rest.find(',');
        std::string_view part = rest.substr(0, comma);
        int id = 0;
        if (engine::NumberText::TryParseInt(part, id))
            ids.push_back(id);
        else
            engine::Debug::LogError("Room " + row.key + " lists a furniture id that is not a number: \"" +
                                    std::string(part) + "\"");
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return ids;
}
}  // namespace

PlayerDecorationInfo::PlayerDecorationInfo() {
    for (const auto& [key, row] : RoomTemplate::Dic()) {
        RoomInfo room;
        room.AllFurnitureIdList = FloorFurnitureIds(row);
        room.MaxFurnitureCount = static_cast<int>(room.AllFurnitureIdList.size());
        for (size_t i = 0; i < room.CurrentSaleFurnitureInfoList.size() && i < room.AllFurnitureIdList.size();
             ++i)
            room.CurrentSaleFurnitureInfoList[i].SetData(room.AllFurnitureIdList[i], 1);
        if (RoomInfoList.Empty()) CurrentSaleFurnitureInfoList = room.CurrentSaleFurnitureInfoList;
        RoomInfoList.Add(key, std::move(room));
    }
    MaxFloorNumber = static_cast<int>(RoomInfoList.Size());
}

int PlayerDecorationInfo::CurrentUnlockedFloorNum() const {
    return currentUnlockedFloorNum;
}

void PlayerDecorationInfo::UnlockFloor(int floorNum) {
    RoomInfo* room = RoomInfoList.Find(std::to_string(floorNum));
    if (!room) return;
    room->IsUnlocked = true;
    currentUnlockedFloorNum = floorNum;
}

// The engine's member macros expect these parameter names.
void EngineJsonWrite(nlohmann::ordered_json& engineJson, const PlayerDecorationInfo& engineValue) {
    engineJson = nlohmann::ordered_json::object();
    engine::JsonCodec<int>::Write(engineJson["CurrentUnlockedFloorNum"],
                                  engineValue.CurrentUnlockedFloorNum());
    ENGINE_JSON_FOR_EACH(ENGINE_JSON_WRITE_MEMBER, LastUnlockedFloorNum, MaxFloorNumber, RoomInfoList,
                         CurrentSaleFurnitureInfoList, DecorationType, DirectionType)
}

bool EngineJsonRead(const nlohmann::ordered_json& engineJson, PlayerDecorationInfo& engineValue,
                    engine::JsonError& engineError) {
    if (!engineJson.is_object()) return engine::detail::JsonTypeError(engineError, "an object", engineJson);
    if (!engine::detail::JsonReadMember(engineJson, "CurrentUnlockedFloorNum",
                                        engineValue.currentUnlockedFloorNum, engineError))
        return false;
    ENGINE_JSON_FOR_EACH(ENGINE_JSON_READ_MEMBER, LastUnlockedFloorNum, MaxFloorNumber, RoomInfoList,
                         CurrentSaleFurnitureInfoList, DecorationType, DirectionType)
    return true;
}
