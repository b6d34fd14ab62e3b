#pragma once
// Property lists (XML or binary) as JSON values: dictionaries become objects in document order, arrays
// (and sets) arrays; strings, booleans, integers and reals keep their kind, dates become ISO 8601 UTC
// text, data becomes a binary value and a keyed-archive uid an unsigned number.
//
// Any bytes give a value or a logged error: binary lists are read here, checked as they are read
// (offsets, references, lengths, nesting, no cycles); XML ones go through libplist once their nesting
// is known to be bounded. A byte-order mark in front of an XML list is honoured.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

class PlistReader {
public:
    // Arrays and dictionaries nested deeper than this are refused.
    static constexpr int kMaxDepth = 256;
    // A binary list may share objects; what it expands to is refused past this many times its size
    // (plus a floor for small lists), so that a small file cannot fill memory.
    static constexpr uint64_t kMaxExpansion = 64;
    static constexpr uint64_t kExpansionFloor = 1 << 16;

    // Nullopt (logged, naming `source` when given) when the bytes are not a property list.
    static std::optional<nlohmann::ordered_json> Parse(std::string_view bytes, std::string_view source = "");
    static std::optional<nlohmann::ordered_json> Parse(std::span<const uint8_t> bytes,
                                                       std::string_view source = "");
};
