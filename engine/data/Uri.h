#pragma once
// Escaping of text for URI query values and paths, over UTF-8 bytes.
#include <string>
#include <string_view>

namespace engine {

class Uri {
public:
    // Keeps A-Z a-z 0-9 - _ . ~ and writes every other byte as %XX (upper-case hex).
    static std::string EscapeDataString(std::string_view text);
    // Decodes %XX sequences that form valid UTF-8; anything else (a stray '%', "%G1", a lone byte
    // such as "%FF") is left as written.
    static std::string UnescapeDataString(std::string_view text);
};

}  // namespace engine
