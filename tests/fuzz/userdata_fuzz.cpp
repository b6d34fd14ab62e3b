// The player's records stored as JSON text in the preference store, each read as the player data
// reads it at start.
#include <vector>

#include "FuzzSupport.h"
#include "data/NewPlayerDressInfo.h"
#include "data/PlayerBranchInfo.h"
#include "data/PlayerDecorationInfo.h"
#include "data/PlayerDressInfo.h"
#include "engine/data/Json.h"

namespace {

template <class T>
void ReadAndWriteBack(std::string_view text) {
    T record;
    if (!engine::Json::FromJson(text, record)) return;
    // What was read stores again and reads back.
    const std::string stored = engine::Json::ToJson(record);
    T again;
    if (!engine::Json::FromJson(stored, again)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    ReadAndWriteBack<PlayerDressInfo>(text);
    ReadAndWriteBack<PlayerBranchInfo>(text);
    ReadAndWriteBack<NewPlayerDressInfo>(text);
    ReadAndWriteBack<PlayerDecorationInfo>(text);
    ReadAndWriteBack<std::vector<int>>(text);
    return 0;
}
