// The shared JSON reader every outside text goes through, in both of its document forms, and the
// invariant dump of what it read.
#include "FuzzSupport.h"
#include "engine/data/Json.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    nlohmann::ordered_json ordered;
    if (engine::Json::Parse(text, ordered)) (void)engine::Json::Dump(ordered, size % 2 == 0);
    nlohmann::json plain;
    (void)engine::Json::Parse(text, plain);
    return 0;
}
