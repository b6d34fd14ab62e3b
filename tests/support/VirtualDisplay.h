#pragma once
// A private virtual X display (Xvfb) for the tests that open a real window; they skip where Xvfb is not
// installed. Start it in a suite's set-up and stop it in its tear-down.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace enginetest {

class VirtualDisplay {
public:
    static bool OnPath(const std::string& program) {
        const char* path = std::getenv("PATH");
        std::stringstream dirs(path ? path : "");
        std::string dir;
        while (std::getline(dirs, dir, ':'))
            if (!dir.empty() && ::access((std::filesystem::path(dir) / program).c_str(), X_OK) == 0)
                return true;
        return false;
    }

    // Xvfb picks a free display and writes its number to the pipe once it takes connections.
    static void Start() {
        if (!OnPath("Xvfb")) return;
        int fds[2];
        if (::pipe(fds) != 0) return;
        std::string fd = std::to_string(fds[1]);
        const char* args[] = {"Xvfb",       "-displayfd", fd.c_str(), "-screen", "0",
                              "800x600x24", "-nolisten",  "tcp",      nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // The server is not ours to instrument: what is preloaded into the tests stays out of it.
        std::vector<char*> env;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0) env.push_back(*e);
        env.push_back(nullptr);
        int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(args), env.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        std::string number;
        char ch;
        while (rc == 0 && ::read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
        ::close(fds[0]);
        if (rc != 0) pid_ = 0;
        started_ = pid_ > 0;
        if (!number.empty()) display_ = ":" + number;
    }
    static void Stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = 0;
    }

    // Xvfb was found and launched.
    static bool Started() { return started_; }
    // ":N" once the server takes connections; empty when it did not come up.
    static const std::string& Display() { return display_; }

private:
    static inline pid_t pid_ = 0;
    static inline bool started_ = false;
    static inline std::string display_;
};

}  // namespace enginetest
