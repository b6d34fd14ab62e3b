/*
 * Checks a link's scheme and characters, then passes it to the launcher that was set or, without
 * one, to xdg-open in a detached process.
 */
#include "engine/platform/UrlOpener.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "engine/core/Debug.h"

namespace engine {
namespace {
UrlOpener::Launcher g_launcher;

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// Double fork: the opener is adopted by init, so no zombie is left and the game never waits on it.
bool LaunchXdgOpen(const std::string& url) {
    // Everything the children need is made before the fork: after it only exec and _exit are safe.
    char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    pid_t child = fork();
    if (child < 0) {
        Debug::LogError("Could not start the link opener");
        return false;
    }
    if (child == 0) {
        pid_t grandchild = fork();
        if (grandchild == 0) {
            execvp("xdg-open", argv);
            // Reached only when execvp fails. _exit skips the exit handlers and stream flushing
            // inherited from the game's process.
            _exit(127);
        }
        // The exit code tells the waiting game only whether the second fork worked.
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    // A signal can interrupt the wait, so it is retried on EINTR; the child exits right after its
    // fork, which keeps the wait short.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Debug::LogError("Could not start the link opener");
        return false;
    }
    return true;
}
}  // namespace

bool UrlOpener::IsAllowed(std::string_view url) {
    size_t rest;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else if (StartsWithNoCase(url, "mailto:"))
        rest = 7;
    else
        return false;
    // A bare scheme is refused: "mailto:" has size 7, equal to rest.
    if (url.size() == rest) return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        // Refuses spaces, control characters and DEL. The unsigned cast keeps bytes from 0x80 up
        // from turning negative where char is signed and being refused too.
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

bool UrlOpener::Open(const std::string& url) {
    if (!IsAllowed(url)) {
        Debug::LogError("Refused to open the link '" + url +
                        "': only http, https and mailto links are opened");
        return false;
    }
    return g_launcher ? g_launcher(url) : LaunchXdgOpen(url);
}

void UrlOpener::SetLauncher(Launcher launcher) {
    g_launcher = std::move(launcher);
}

}  // namespace engine
