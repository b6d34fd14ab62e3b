#pragma once
// The old per-part dress state, stored as one JSON record. Parts are named by UserData::DressType names;
// items by their old-style names ("hair_03": part "hair", index from the item table).
#include <string>

#include "data/UserData.h"
#include "engine/data/JsonCodec.h"
#include "engine/data/OrderedMap.h"

class PlayerDressInfo {
public:
    // Part name to the owned indexes, each as decimal text with the value 0 (a set).
    engine::OrderedMap<std::string, engine::OrderedMap<std::string, int>> BoughtDressDic;
    // Part name to the equipped index.
    engine::OrderedMap<std::string, int> EquipDressDic;

    void AddBoughtDress(UserData::DressType type, int index);
    // An item name the item table lacks is logged and changes nothing.
    void AddBoughtDress(const std::string& configName);
    void AddEquipDress(UserData::DressType type, int index);
    void AddEquipDress(const std::string& configName);
    // 0 when the part has no entry.
    int GetEquipIndex(UserData::DressType type) const;
    int GetEquipIndex(const std::string& typeName) const;
    // "hair_01" for index 1, "hair_10" for index 10; empty when the part has no entry.
    std::string GetEquipConfigName(UserData::DressType type) const;
    const engine::OrderedMap<std::string, int>& GetEquipDressDic() const { return EquipDressDic; }
    bool CheckIsOwn(const std::string& configName) const;

private:
    void AddBoughtDress(const std::string& typeName, int index);
};
ENGINE_JSON_RECORD(PlayerDressInfo, BoughtDressDic, EquipDressDic)
