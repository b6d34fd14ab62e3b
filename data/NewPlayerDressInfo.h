#pragma once
// The character's outfits, stored as one JSON record: the outfits owned, in the order won, and the one worn.
#include <vector>

#include "engine/data/JsonCodec.h"

class NewPlayerDressInfo {
public:
    std::vector<int> BoughtDressList;
    int EquipDressIndex = 0;

    // Owning twice changes nothing.
    void AddBoughtDress(int index);
    void SetEquipDressIndex(int index) { EquipDressIndex = index; }
    bool CheckDressIsOwn(int index) const;
};
ENGINE_JSON_RECORD(NewPlayerDressInfo, BoughtDressList, EquipDressIndex)
