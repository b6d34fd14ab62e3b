/*
 * Keeps the owned and equipped dress items of each part and turns item names into a part and an
 * index. Adding or checking by name goes through ReadItemName, which takes the index from the item
 * table, not from the digits in the name; adding by type goes straight to the dictionaries.
 * Changes stay in memory until UserData::SaveDressInfo writes the record.
 */
#include "data/PlayerDressInfo.h"

#include <optional>

#include "data/tables/ItemTemplate.h"
#include "engine/core/Debug.h"

namespace {
struct ItemName {
    std::string typeName;
    int index = 0;
};

// The part is the name up to its first '_'; the index comes from the item's table row.
std::optional<ItemName> ReadItemName(const std::string& configName) {
    const ItemTemplate* row = ItemTemplate::Tem(configName);
    if (!row) {
        engine::Debug::LogError("No dress item is named \"" + configName + "\"");
        return std::nullopt;
    }
    // A name without '_' is taken whole as the part, since find then gives npos.
    return ItemName{configName.substr(0, configName.find('_')), row->Index};
}
}  // namespace

void PlayerDressInfo::AddBoughtDress(const std::string& typeName, int index) {
    // The [] makes the part's set when its first item is added.
    BoughtDressDic[typeName].Add(std::to_string(index), 0);
}

void PlayerDressInfo::AddBoughtDress(UserData::DressType type, int index) {
    AddBoughtDress(UserData::DressTypeName(type), index);
}

void PlayerDressInfo::AddBoughtDress(const std::string& configName) {
    if (auto item = ReadItemName(configName)) AddBoughtDress(item->typeName, item->index);
}

void PlayerDressInfo::AddEquipDress(UserData::DressType type, int index) {
    EquipDressDic[UserData::DressTypeName(type)] = index;
}

void PlayerDressInfo::AddEquipDress(const std::string& configName) {
    if (auto item = ReadItemName(configName)) EquipDressDic[item->typeName] = item->index;
}

int PlayerDressInfo::GetEquipIndex(UserData::DressType type) const {
    return GetEquipIndex(UserData::DressTypeName(type));
}

int PlayerDressInfo::GetEquipIndex(const std::string& typeName) const {
    const int* index = EquipDressDic.Find(typeName);
    return index ? *index : 0;
}

std::string PlayerDressInfo::GetEquipConfigName(UserData::DressType type) const {
    std::string typeName = UserData::DressTypeName(type);
    const int* index = EquipDressDic.Find(typeName);
    if (!index) return "";
    // The number has at least two digits: 0 gives "_00", 9 gives "_09" and 12 gives "_12".
    return typeName + (*index <= 9 ? "_0" : "_") + std::to_string(*index);
}

bool PlayerDressInfo::CheckIsOwn(const std::string& configName) const {
    auto item = ReadItemName(configName);
    if (!item) return false;
    const auto* owned = BoughtDressDic.Find(item->typeName);
    // A part with nothing bought may have no entry, so the null test comes before Contains.
    return owned && owned->Contains(std::to_string(item->index));
}
