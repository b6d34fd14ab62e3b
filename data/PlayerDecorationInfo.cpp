/*
 * Keeps track of the furniture owned on each floor, the three pieces on sale and how each is paid
 * for. The constructor fills the floors from the room table; a purchase then adds the piece to a
 * floor's owned list and refills its sale slot. Two sets of rules share the helpers: the plain
 * methods use the current floor's own slots, the _AB methods one set of slots for the whole home.
 * Some plain getters switch to the _AB rules themselves when UserData::room_upgrade is 2; for the
 * other methods the caller chooses.
 */
#include "data/PlayerDecorationInfo.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "data/UserData.h"
#include "data/tables/FurnitureTemplate.h"
#include "data/tables/RoomTemplate.h"
#include "engine/core/Debug.h"
#include "engine/data/NumberText.h"
#include "engine/data/Random.h"

namespace {
// The values of FurnitureInfo::BuyType. They are written to the stored record, so their numbers
// must not change.
constexpr int kCoins = 1;
constexpr int kVideo = 2;
// A floor counts as the focus of the open home while it owns this many pieces or fewer.
constexpr int kFocusFloorPieces = 5;

using Slots = std::array<FurnitureInfo, 3>;

bool Holds(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// One of `count` candidates (at least one): a position from 0 to 10 * count - 1, divided by 10, the way
// the sale has always drawn.
size_t DrawIndex(size_t count) {
    // With 3 candidates the draw runs from 0 to 29: 0 to 9 give index 0, 10 to 19 give 1, 20 to 29
    // give 2. Callers rule out an empty list first.
    return static_cast<size_t>(engine::Random::Range(0, static_cast<int>(count * 10)) / 10);
}

int SlotIndexOf(const Slots& slots, int furnitureId) {
    // 0 marks an empty slot, so a search for it would otherwise find one.
    if (furnitureId == 0) return -1;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].Id == furnitureId) return static_cast<int>(i);
    return -1;
}

// The id is tested too, because a slot that ran out of pieces can keep the video price.
bool IsVideoPiece(const FurnitureInfo& slot) {
    return slot.Id != 0 && slot.BuyType == kVideo;
}

int VideoCount(const Slots& slots) {
    return static_cast<int>(std::count_if(slots.begin(), slots.end(), IsVideoPiece));
}

// The slot of a bought piece shows the next one for coins; one shown piece is always offered for a video.
void RefillSlot(Slots& slots, int index, int nextId) {
    // Slots of 7 for coins, 8 for a video and 9 for coins: when 8 is bought and 10 comes next, no
    // video piece is left, so 10, 7 or 9 is drawn to become one. When 7 is bought, 8 still costs a
    // video and the prices stay.
    slots[index].SetData(nextId, kCoins);
    if (VideoCount(slots) > 0) return;
    std::vector<FurnitureInfo*> shown;
    for (FurnitureInfo& slot : slots)
        if (slot.Id != 0) shown.push_back(&slot);
    // With every slot empty there is nothing to draw from.
    if (!shown.empty()) shown[DrawIndex(shown.size())]->BuyType = kVideo;
}

// Turns the payment round: a slot paid with a video next asks for coins, and one paid with coins
// next asks for a video. videoBefore is the number of video pieces before the purchase.
void RefillSlotSwappingPrices(Slots& slots, int index, int nextId, int videoBefore) {
    FurnitureInfo& slot = slots[index];
    if (slot.BuyType != kCoins) {
        slot.SetData(nextId, kCoins);
        return;
    }
    slot.SetData(nextId, kVideo);
    // With one video piece or none before, the new one may simply be added. With no next piece the
    // slot is empty and adds no video piece, so the others keep their prices.
    if (videoBefore <= 1 || nextId == 0) return;
    std::vector<size_t> others;
    for (size_t i = 0; i < slots.size(); ++i)
        if (static_cast<int>(i) != index) others.push_back(i);
    // The bought piece cost coins, so two video pieces before the purchase are the two other
    // slots. One of them goes to coins and the count stays at two: 7 for coins with 8 and 9 for
    // videos becomes 10 for a video, and 8 or 9 for coins.
    slots[others[DrawIndex(others.size())]].BuyType = kCoins;
}

// Acts only on two or more video pieces, so at least one is left for a video afterwards.
void MakeOneVideoPieceCoinPriced(Slots& slots) {
    std::vector<FurnitureInfo*> video;
    for (FurnitureInfo& slot : slots)
        if (IsVideoPiece(slot)) video.push_back(&slot);
    if (video.size() >= 2) video[DrawIndex(video.size())]->BuyType = kCoins;
}

// A floor's furniture ids from its room row; an id that is not a number is logged and left out.
std::vector<int> FloorFurnitureIds(const RoomTemplate& row) {
    // "12,x,15" gives 12 and 15, with x logged.
    std::vector<int> ids;
    std::string_view rest = row.SubIndex;
    while (!rest.empty()) {
        size_t comma = rest.find(',');
        // Without a further comma the length is npos, and substr then takes all that is left.
        std::string_view part = rest.substr(0, comma);
        int id = 0;
        if (engine::NumberText::TryParseInt(part, id))
            ids.push_back(id);
        else
            engine::Debug::LogError("Room " + row.key + " lists a furniture id that is not a number: \"" +
                                    std::string(part) + "\"");
        // A comma at the very end leaves an empty rest, which ends the loop without a logged
        // error.
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return ids;
}
}  // namespace

// Each floor first offers up to three ids from the start of its list, all for coins. A shorter
// list leaves the remaining slots at id 0, which means empty.
PlayerDecorationInfo::PlayerDecorationInfo() {
    for (const auto& [key, row] : RoomTemplate::Dic()) {
        RoomInfo room;
        room.AllFurnitureIdList = FloorFurnitureIds(row);
        room.MaxFurnitureCount = static_cast<int>(room.AllFurnitureIdList.size());
        for (size_t i = 0; i < room.CurrentSaleFurnitureInfoList.size() && i < room.AllFurnitureIdList.size();
             ++i)
            room.CurrentSaleFurnitureInfoList[i].SetData(room.AllFurnitureIdList[i], 1);
        // The home-wide slots begin as a copy of the first floor's and go their own way
        // afterwards. This must run before the Add below, which fills the list and moves the room
        // away.
        if (RoomInfoList.Empty()) CurrentSaleFurnitureInfoList = room.CurrentSaleFurnitureInfoList;
        RoomInfoList.Add(key, std::move(room));
    }
    // UnlockNextFloor takes this count as the highest floor number, which holds when the room keys
    // run from 1 without gaps.
    MaxFloorNumber = static_cast<int>(RoomInfoList.Size());
}

// Under room_upgrade 2 the stored number is passed over and the floor is worked out afresh from
// the owned pieces.
int PlayerDecorationInfo::CurrentUnlockedFloorNum() const {
    return UserData::room_upgrade == 2 ? GetFocusFloor_AB() : currentUnlockedFloorNum;
}

// An unknown floor changes nothing, so the current number keeps naming the floor it named before.
void PlayerDecorationInfo::UnlockFloor(int floorNum) {
    RoomInfo* room = RoomInfoList.Find(std::to_string(floorNum));
    if (!room) return;
    room->IsUnlocked = true;
    currentUnlockedFloorNum = floorNum;
}

RoomInfo* PlayerDecorationInfo::FindRoom(int floorNum) {
    return RoomInfoList.Find(std::to_string(floorNum));
}

const RoomInfo* PlayerDecorationInfo::FindRoom(int floorNum) const {
    return RoomInfoList.Find(std::to_string(floorNum));
}

// The const form does the search and the logging. Casting const away is allowed here because this
// object is not const itself.
RoomInfo* PlayerDecorationInfo::GetCurrentRoomInfo() {
    return const_cast<RoomInfo*>(std::as_const(*this).GetCurrentRoomInfo());
}

// Null when the floor is not in the list, so callers test the result before using it.
const RoomInfo* PlayerDecorationInfo::GetCurrentRoomInfo() const {
    int floorNum = CurrentUnlockedFloorNum();
    const RoomInfo* room = FindRoom(floorNum);
    if (!room) engine::Debug::LogError("The home has no floor " + std::to_string(floorNum) + " to furnish");
    return room;
}

// With 5 floors and floor 3 current, 3 becomes the last unlocked and 4 is opened. With floor 5
// current, 6 is past the end: both numbers are set to 5, and opening floor 5 again changes nothing
// more.
void PlayerDecorationInfo::UnlockNextFloor() {
    int current = CurrentUnlockedFloorNum() + 1;
    if (current > MaxFloorNumber) {
        current = MaxFloorNumber;
        LastUnlockedFloorNum = MaxFloorNumber;
    } else {
        LastUnlockedFloorNum = current - 1;
    }
    UnlockFloor(current);
}

bool PlayerDecorationInfo::CheckIsOwn(int furnitureId) const {
    for (const auto& [key, room] : RoomInfoList)
        if (Holds(room.OwnFurnitureIdList, furnitureId)) return true;
    return false;
}

bool PlayerDecorationInfo::CheckIsOwn(int floorNum, int furnitureId) const {
    const RoomInfo* room = FindRoom(floorNum);
    if (!room) {
        engine::Debug::LogError("The home has no floor " + std::to_string(floorNum));
        return false;
    }
    return Holds(room->OwnFurnitureIdList, furnitureId);
}

// Compares addresses, not contents: info must be a room inside RoomInfoList, and a copy of one
// gives "0".
std::string PlayerDecorationInfo::GetRoomFloorNumber(const RoomInfo& info) const {
    for (const auto& [key, room] : RoomInfoList)
        if (&room == &info) return key;
    return "0";
}

// The piece goes to the current floor without a look at its furniture row, unlike in
// AddFurniture_AB.
void PlayerDecorationInfo::AddFurniture(int furnitureId) {
    RoomInfo* room = GetCurrentRoomInfo();
    if (room && !Holds(room->OwnFurnitureIdList, furnitureId))
        room->OwnFurnitureIdList.push_back(furnitureId);
}

void PlayerDecorationInfo::ChangeSaleFurniture(int furnitureId) {
    RoomInfo* room = GetCurrentRoomInfo();
    if (!room) return;
    int index = room->GetChangeShowFurnitureIndex(furnitureId);
    // A piece that is not on sale leaves all slots as they are.
    if (index < 0) return;
    RefillSlot(room->CurrentSaleFurnitureInfoList, index, room->GetNextShowFurnitureId());
}

bool PlayerDecorationInfo::NoVideoFurniture() const {
    return GetVideoBuyCount() == 0;
}

int PlayerDecorationInfo::GetVideoBuyCount() const {
    const RoomInfo* room = GetCurrentRoomInfo();
    return room ? VideoCount(room->CurrentSaleFurnitureInfoList) : 0;
}

void PlayerDecorationInfo::ChangeSaleFurniture_Test(int furnitureId) {
    RoomInfo* room = GetCurrentRoomInfo();
    if (!room) return;
    // Counted before the refill, while the bought piece still holds its slot and price.
    int videoBefore = VideoCount(room->CurrentSaleFurnitureInfoList);
    int index = room->GetChangeShowFurnitureIndex(furnitureId);
    if (index < 0) return;
    RefillSlotSwappingPrices(room->CurrentSaleFurnitureInfoList, index, room->GetNextShowFurnitureId(),
                             videoBefore);
}

void PlayerDecorationInfo::ChangeBuyInStoryEnd() {
    if (RoomInfo* room = GetCurrentRoomInfo())
        MakeOneVideoPieceCoinPriced(room->CurrentSaleFurnitureInfoList);
}

int PlayerDecorationInfo::GetNextShowFurnitureId() const {
    if (UserData::room_upgrade == 2) return GetNextShowFurnitureId_AB();
    const RoomInfo* room = GetCurrentRoomInfo();
    return room ? room->GetNextShowFurnitureId() : 0;
}

int PlayerDecorationInfo::GetNextNotOwnFurnitureId() const {
    if (UserData::room_upgrade == 2) return GetNextNotOwnFurnitureId_AB();
    const RoomInfo* room = GetCurrentRoomInfo();
    return room ? room->GetNextNotOwnFurnitureId() : 0;
}

void PlayerDecorationInfo::AddFurniture_AB(int furnitureId) {
    const FurnitureTemplate* row = FurnitureTemplate::Tem(furnitureId);
    if (!row) {
        engine::Debug::LogError("No furniture has the id " + std::to_string(furnitureId));
        return;
    }
    // The floor comes from the piece's own row, so it need not be the current one.
    if (RoomInfo* room = FindRoom(row->IsWhichFloor)) room->OwnFurnitureIdList.push_back(furnitureId);
}

void PlayerDecorationInfo::ChangeSaleFurniture_AB(int furnitureId) {
    int index = GetChangeShowFurnitureIndex_AB(furnitureId);
    if (index < 0) return;
    // The next id is found while the bought piece is still in its slot. It therefore counts as on
    // sale and cannot be chosen to replace itself.
    RefillSlot(CurrentSaleFurnitureInfoList, index, GetNextShowFurnitureId_AB());
}

int PlayerDecorationInfo::GetChangeShowFurnitureIndex_AB(int furnitureId) const {
    return SlotIndexOf(CurrentSaleFurnitureInfoList, furnitureId);
}

bool PlayerDecorationInfo::NoVideoFurniture_AB() const {
    return GetVideoBuyCount_AB() == 0;
}

int PlayerDecorationInfo::GetVideoBuyCount_AB() const {
    return VideoCount(CurrentSaleFurnitureInfoList);
}

void PlayerDecorationInfo::ChangeSaleFurniture_Test_AB(int furnitureId) {
    int videoBefore = VideoCount(CurrentSaleFurnitureInfoList);
    int index = GetChangeShowFurnitureIndex_AB(furnitureId);
    if (index < 0) return;
    RefillSlotSwappingPrices(CurrentSaleFurnitureInfoList, index, GetNextShowFurnitureId_AB(), videoBefore);
}

void PlayerDecorationInfo::ChangeBuyInStoryEnd_AB() {
    MakeOneVideoPieceCoinPriced(CurrentSaleFurnitureInfoList);
}

// Takes the first id of the order list that is neither on sale nor owned. With the order 4, 7, 9,
// where 4 is owned and 7 on sale, the answer is 9.
int PlayerDecorationInfo::GetNextShowFurnitureId_AB() const {
    for (const std::string& text : UserData::FurnitureOrderList) {
        int id = 0;
        if (!engine::NumberText::TryParseInt(text, id)) {
            engine::Debug::LogError("The furniture order lists \"" + text + "\", which is not an id");
            continue;
        }
        if (GetChangeShowFurnitureIndex_AB(id) < 0 && !CheckIsOwn(id)) return id;
    }
    // 0 says that nothing is left; put into a slot, it makes the slot empty.
    return 0;
}

// Draws from the whole furniture table and leaves out only owned pieces, so one that is on sale
// now can be the answer.
int PlayerDecorationInfo::GetNextNotOwnFurnitureId_AB() const {
    std::vector<int> candidates;
    for (const auto& [key, row] : FurnitureTemplate::Dic()) {
        int id = 0;
        if (engine::NumberText::TryParseInt(key, id) && !CheckIsOwn(id)) candidates.push_back(id);
    }
    return candidates.empty() ? 0 : candidates[DrawIndex(candidates.size())];
}

// Goes through the floors in list order and stops at the first with five pieces or fewer: floors
// 1, 2 and 3 owning 6, 5 and 0 give floor 2.
int PlayerDecorationInfo::GetFocusFloor_AB() const {
    for (const auto& [key, room] : RoomInfoList) {
        if (static_cast<int>(room.OwnFurnitureIdList.size()) > kFocusFloorPieces) continue;
        int floorNum = 0;
        if (engine::NumberText::TryParseInt(key, floorNum)) return floorNum;
        engine::Debug::LogError("The stored home floors name a floor \"" + key + "\"");
    }
    // Reached when no floor qualifies; the count is the last floor's number when floors are
    // numbered from 1.
    return static_cast<int>(RoomInfoList.Size());
}

// The engine's member macros expect these parameter names.
void EngineJsonWrite(nlohmann::ordered_json& engineJson, const PlayerDecorationInfo& engineValue) {
    engineJson = nlohmann::ordered_json::object();
    // Written through the getter, so under room_upgrade 2 the record receives the worked-out
    // floor, not the member's value.
    engine::JsonCodec<int>::Write(engineJson["CurrentUnlockedFloorNum"],
                                  engineValue.CurrentUnlockedFloorNum());
    ENGINE_JSON_FOR_EACH(ENGINE_JSON_WRITE_MEMBER, LastUnlockedFloorNum, MaxFloorNumber, RoomInfoList,
                         CurrentSaleFurnitureInfoList, DecorationType, DirectionType)
}

bool EngineJsonRead(const nlohmann::ordered_json& engineJson, PlayerDecorationInfo& engineValue,
                    engine::JsonError& engineError) {
    if (!engineJson.is_object()) return engine::detail::JsonTypeError(engineError, "an object", engineJson);
    // Read apart from the others because the stored key and the member differ in their first
    // letter.
    if (!engine::detail::JsonReadMember(engineJson, "CurrentUnlockedFloorNum",
                                        engineValue.currentUnlockedFloorNum, engineError))
        return false;
    ENGINE_JSON_FOR_EACH(ENGINE_JSON_READ_MEMBER, LastUnlockedFloorNum, MaxFloorNumber, RoomInfoList,
                         CurrentSaleFurnitureInfoList, DecorationType, DirectionType)
    return true;
}
