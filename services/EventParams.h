#pragma once
// A tracking event held back until the tracking client has started.
#include <string>
#include <vector>

#include "services/PellwickValue.h"

struct EventParams {
    std::string key;                   // the event name
    std::vector<PellwickValue> param;  // its values, in order
};
