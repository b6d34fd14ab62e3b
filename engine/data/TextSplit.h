#pragma once
// Splitting a text at a separator as the runtime does: empty fields are kept, and an empty text is one
// empty field.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Views into `text`, which must outlive them.
inline std::vector<std::string_view> SplitViews(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

inline std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    for (std::string_view p : SplitViews(text, separator)) parts.emplace_back(p);
    return parts;
}

}  // namespace engine
