// The property-list reader: the shipped remote configuration and the product list the native side
// writes, XML or binary.
#include "FuzzSupport.h"
#include "base/PlistReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto value = PlistReader::Parse(fuzz::Bytes(data, size), "fuzz");
    // Whatever it read must dump again: no invalid text or number slipped into the value.
    if (value) (void)value->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return 0;
}
