#pragma once
// Property lists (XML or binary) as JSON values: dictionaries become objects in document order, arrays
// arrays; strings, booleans, integers and reals keep their kind, dates become ISO 8601 UTC text, data
// becomes a binary value and a keyed-archive uid an unsigned number.
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

class PlistReader {
public:
    // Nullopt (logged) when the bytes are not a property list.
    static std::optional<nlohmann::ordered_json> Parse(std::string_view bytes);
};
