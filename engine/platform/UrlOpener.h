#pragma once
// Hands a web or mail address to the desktop's opener. Only http, https and mailto addresses go out, and
// the address is passed as one argument to the opener without a shell, so no text can become a command.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class UrlOpener {
public:
    // True for an http, https or mailto address without spaces or control characters.
    static bool IsAllowed(std::string_view url);
    // Refuses (logged, false) what IsAllowed refuses; otherwise starts the opener and does not wait.
    static bool Open(const std::string& url);

    // Replaces the opener process (tests); an empty function restores xdg-open.
    using Launcher = std::function<bool(const std::string& url)>;
    static void SetLauncher(Launcher launcher);
};

}  // namespace engine
