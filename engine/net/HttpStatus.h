#pragma once
// Standard reason phrases of HTTP status codes, for error texts such as "404 Not Found".
#include <string>
#include <string_view>

namespace engine {

class HttpStatus {
public:
    // Empty for a code without a standard phrase.
    static std::string_view ReasonPhrase(long code);
    // "CODE REASON"; the server's own phrase stands in for an unknown code, else the code alone.
    static std::string ErrorText(long code, std::string_view serverReason = {});
};

}  // namespace engine
