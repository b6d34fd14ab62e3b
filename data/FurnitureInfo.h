#pragma once
// One sale slot of the home: the piece on offer (0 = empty slot) and how it is paid for.
#include "engine/data/JsonCodec.h"

struct FurnitureInfo {
    int Id = 0;
    int BuyType = 1;  // 1 coins, 2 a rewarded video

    void SetData(int id, int buyType) {
        Id = id;
        BuyType = buyType;
    }
};
ENGINE_JSON_RECORD(FurnitureInfo, Id, BuyType)
