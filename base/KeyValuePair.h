/*
 * Holds one text key with its text value, readable as JSON.
 */
#pragma once
#include <string>

#include "engine/data/JsonCodec.h"

namespace ARDEO {

struct keyValuePair {
    std::string key;
    std::string value;
};
ENGINE_JSON_RECORD(keyValuePair, key, value)

}  // namespace ARDEO
