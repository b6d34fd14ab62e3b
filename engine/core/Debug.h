#pragma once
// The engine's log: information, warning and error lines, an on/off switch and a capture sink.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Log = 0, Warning = 1, Error = 2 };

struct LogEntry {
    LogType type;
    std::string message;
};

class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogType type, std::string_view message);

    // The game turns its logger off at boot; errors still reach a capture sink so tests can see them.
    static void SetLogEnabled(bool enabled);
    static bool IsLogEnabled();

    // Replaces the standard-error output; an empty function restores it. Returns the previous sink.
    using Sink = std::function<void(const LogEntry&)>;
    static Sink SetSink(Sink sink);
};

// Collects every log line while it lives (tests read what was logged). Safe across threads.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    // True when some line of the given type (or any type) contains the text.
    bool Contains(std::string_view text) const;
    bool Contains(LogType type, std::string_view text) const;
    size_t Count(LogType type) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
    Debug::Sink previous_;
};

}  // namespace engine
