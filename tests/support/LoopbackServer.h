#pragma once
// An HTTP server on 127.0.0.1 for network tests: an ephemeral port, its own thread, and a bounded life
// (it stops in its destructor, or by itself when its lifetime runs out, so a stuck test cannot keep it).
// It records every request and answers from a script: queued replies first, in order, then the reply
// set for the path, else 404.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace enginetest {

// Reads as a script line: LoopbackReply("late").Delay(300), LoopbackReply(404, "no such file").
struct LoopbackReply {
    LoopbackReply() = default;
    LoopbackReply(std::string body) : body(std::move(body)) {}
    LoopbackReply(const char* body) : body(body) {}
    LoopbackReply(int status, std::string body = {}) : status(status), body(std::move(body)) {}

    LoopbackReply& Header(std::string name, std::string value) {
        headers.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    LoopbackReply& ContentType(std::string type) {
        contentType = std::move(type);
        return *this;
    }
    LoopbackReply& Delay(int ms) {
        delayMs = ms;
        return *this;
    }
    LoopbackReply& Drop() {
        dropConnection = true;
        return *this;
    }
    LoopbackReply& IgnoreRange(bool ignore = true) {
        ignoreRange = ignore;
        return *this;
    }

    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::vector<std::pair<std::string, std::string>> headers;
    int delayMs = 0;              // waits before answering; cut short when the server stops
    bool dropConnection = false;  // sends the headers and half the body, then closes the connection
    bool ignoreRange = false;     // answers a Range request with the whole body and 200
};

struct LoopbackRequest {
    std::string method;
    std::string path;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // Case-insensitive; empty when absent.
    std::string Header(std::string_view name) const;
    bool HasHeader(std::string_view name) const;
};

class LoopbackServer {
public:
    explicit LoopbackServer(std::chrono::seconds lifetime = std::chrono::seconds(60));
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool IsRunning() const;
    int Port() const;
    // "http://127.0.0.1:PORT" followed by the path.
    std::string Url(std::string_view path = "/") const;

    // Every request for the path gets this reply.
    void On(const std::string& path, LoopbackReply reply);
    // The next request, whatever its path, gets this reply.
    void Queue(LoopbackReply reply);

    std::vector<LoopbackRequest> Requests() const;
    size_t RequestCount() const;
    // Blocks until count requests have arrived (true) or the seconds have passed (false).
    bool WaitForRequests(size_t count, double seconds) const;

    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace enginetest
