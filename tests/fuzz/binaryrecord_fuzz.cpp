// Records stored in the binary form of SimpleBinarySerializer (a type name, then a tagged tree of
// values), read back into a registered record type.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "base/SimpleBinarySerializer.h"
#include "engine/data/JsonCodec.h"

namespace {

struct FuzzSave {
    int level = 0;
    double coins = 0;
    std::string name;
    std::vector<int> rooms;
    std::vector<std::string> tags;
};
ENGINE_JSON_RECORD(FuzzSave, level, coins, name, rooms, tags)

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    SimpleBinarySerializer::Register<FuzzSave>("FuzzSave");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (auto save = SimpleBinarySerializer::FromBytes<FuzzSave>(fuzz::Bytes(data, size), true)) {
        // What was read writes again and reads back.
        std::vector<uint8_t> bytes;
        if (!SimpleBinarySerializer::SerializeToBytes(*save, bytes)) __builtin_trap();
        if (!SimpleBinarySerializer::FromBytes<FuzzSave>(bytes, true)) __builtin_trap();
    }
    return 0;
}
