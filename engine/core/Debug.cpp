/*
 * Routes each log line to the installed sink, or to standard error when there is none. The three
 * level functions all go through Write, which picks the target. LogCapture takes the sink's place
 * while it lives and collects the lines in its own list. One global mutex guards the sink, and
 * each capture has another for its entries.
 */
#include "engine/core/Debug.h"

#include <atomic>
#include <cstdio>

namespace engine {
namespace {
std::mutex g_sinkMutex;
Debug::Sink g_sink;
std::atomic<bool> g_enabled{true};

const char* Prefix(LogType type) {
    switch (type) {
        case LogType::Warning:
            return "[warning] ";
        case LogType::Error:
            return "[error] ";
        default:
            return "[info] ";
    }
}
}  // namespace

void Debug::Log(std::string_view message) {
    Write(LogType::Log, message);
}
void Debug::LogWarning(std::string_view message) {
    Write(LogType::Warning, message);
}
void Debug::LogError(std::string_view message) {
    Write(LogType::Error, message);
}

void Debug::Write(LogType type, std::string_view message) {
    Sink sink;
    {
        // The sink is copied under the lock and called after it is released. A sink that logs or
        // calls SetSink would otherwise lock the same non-recursive mutex twice.
        std::lock_guard lock(g_sinkMutex);
        sink = g_sink;
    }
    if (sink) {
        // A capture sees everything, even with the logger switched off.
        sink(LogEntry{type, std::string(message)});
        return;
    }
    if (!g_enabled.load()) return;
    // A string_view need not end in a null character, so the length is passed as the precision,
    // which printf expects as an int.
    std::fprintf(stderr, "%s%.*s\n", Prefix(type), static_cast<int>(message.size()), message.data());
}

void Debug::SetLogEnabled(bool enabled) {
    g_enabled.store(enabled);
}
bool Debug::IsLogEnabled() {
    return g_enabled.load();
}

Debug::Sink Debug::SetSink(Sink sink) {
    std::lock_guard lock(g_sinkMutex);
    Sink previous = std::move(g_sink);
    g_sink = std::move(sink);
    return previous;
}

LogCapture::LogCapture() {
    previous_ = Debug::SetSink([this](const LogEntry& e) {
        // Write calls the sink without holding g_sinkMutex, so several threads can arrive here at
        // once.
        std::lock_guard lock(mutex_);
        entries_.push_back(e);
    });
}

LogCapture::~LogCapture() {
    // Puts back whatever was installed at construction, so nested captures must end in the reverse
    // order of their creation.
    Debug::SetSink(std::move(previous_));
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const auto& e : entries_)
        if (e.message.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogType type, std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const auto& e : entries_)
        if (e.type == type && e.message.find(text) != std::string::npos) return true;
    return false;
}

size_t LogCapture::Count(LogType type) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const auto& e : entries_)
        if (e.type == type) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace engine
