#pragma once
// One link entry of the consent page; the page sets the values on its scene object.
#include <cstdint>
#include <string>

struct GdprInfo {
    std::string Url;
    // Lines of text the entry takes; the page moves the next entry down 30 units per line.
    std::int32_t LineCount = 0;
};
