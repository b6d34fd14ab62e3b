/*
 * Serves scripted HTTP answers to a test from background threads. A listener thread runs the
 * accept loop, Handle records a request and builds its answer, and a watchdog thread ends the
 * server when its lifetime runs out. One mutex guards the script, the records and the stopping
 * flag. One condition variable wakes delayed replies, the watchdog and WaitForRequests, so each
 * wait tests its own condition again. The port is bound before the threads start, and Stop joins
 * them before the shared state is destroyed.
 */
#include "LoopbackServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace enginetest {
namespace {
bool EqualsNoCase(std::string_view a, std::string_view b) {
    // Sizes go first because std::equal reads b as far as a reaches. The casts matter because
    // tolower is undefined for most negative values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// One "bytes=first-last" range (last or first may be left out) over a body of the given size.
bool ParseRange(const std::string& header, size_t size, size_t& first, size_t& last) {
    if (header.rfind("bytes=", 0) != 0 || header.find(',') != std::string::npos) return false;
    std::string bounds = header.substr(6);
    size_t dash = bounds.find('-');
    // An empty body has no byte to give, and size - 1 below would wrap.
    if (dash == std::string::npos || size == 0) return false;
    std::string a = bounds.substr(0, dash), b = bounds.substr(dash + 1);
    try {
        // On 10 bytes "bytes=-3" gives 7 to 9, and a count of 10 or more gives the whole body.
        if (a.empty()) {  // the last b bytes
            size_t n = std::stoull(b);
            if (n == 0) return false;
            first = n >= size ? 0 : size - n;
            last = size - 1;
        } else {
            first = std::stoull(a);
            // On 10 bytes "bytes=4-" gives 4 to 9, and so does "bytes=4-99", as the end is
            // clamped.
            last = b.empty() ? size - 1 : std::min<size_t>(std::stoull(b), size - 1);
        }
    } catch (...) {
        // stoull throws on text without digits and on overflow; Handle answers either with 416.
        return false;
    }
    return first < size && first <= last;
}
}  // namespace

std::string LoopbackRequest::Header(std::string_view name) const {
    for (auto& [n, v] : headers)
        if (EqualsNoCase(n, name)) return v;
    return {};
}

bool LoopbackRequest::HasHeader(std::string_view name) const {
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& h) { return EqualsNoCase(h.first, name); });
}

struct LoopbackServer::Impl {
    httplib::Server server;
    int port = -1;
    std::thread listener;
    std::thread watchdog;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;  // a request arrived, or the server is stopping
    bool stopping = false;
    std::vector<LoopbackRequest> requests;
    std::deque<LoopbackReply> queued;
    std::map<std::string, LoopbackReply> byPath;

    void Handle(const httplib::Request& req, httplib::Response& res) {
        LoopbackReply reply;
        {
            // Recording and choosing under one lock keeps the records in the same order as the
            // queued replies handed out.
            std::lock_guard lock(mutex);
            LoopbackRequest record{req.method, req.path, req.body, {}};
            for (auto& [n, v] : req.headers) record.headers.emplace_back(n, v);
            requests.push_back(std::move(record));
            if (!queued.empty()) {
                reply = std::move(queued.front());
                queued.pop_front();
            } else if (auto it = byPath.find(req.path); it != byPath.end()) {
                reply = it->second;
            } else {
                reply.status = 404;
                reply.body = "Not Found";
            }
        }
        changed.notify_all();

        if (reply.delayMs > 0) {
            std::unique_lock lock(mutex);
            // The wait releases the mutex, so other requests and Stop can go on meanwhile. Other
            // requests also signal this variable, so without the condition they would cut the
            // delay short.
            changed.wait_for(lock, std::chrono::milliseconds(reply.delayMs), [this] { return stopping; });
        }

        // The server library would cut every body to the asked range by itself; the script decides here.
        const_cast<httplib::Request&>(req).ranges.clear();
        std::string range = req.get_header_value("Range");
        int status = reply.status;
        std::string body = reply.body;
        if (!range.empty() && status == 200 && !reply.ignoreRange) {
            size_t first = 0, last = 0;
            size_t size = body.size();
            if (ParseRange(range, size, first, last)) {
                // For "abcdef" and "bytes=2-4" the body becomes "cde" and the header "bytes
                // 2-4/6"; size was taken before the cut, so it still names the full length.
                status = 206;
                body = body.substr(first, last - first + 1);
                res.set_header("Content-Range", "bytes " + std::to_string(first) + "-" +
                                                    std::to_string(last) + "/" + std::to_string(size));
            } else {
                status = 416;
                body.clear();
                res.set_header("Content-Range", "bytes */" + std::to_string(size));
            }
        }
        for (auto& [n, v] : reply.headers) res.set_header(n, v);
        res.status = status;
        if (reply.dropConnection) {
            // Half of a body shorter than two bytes is nothing, so a longer text stands in and
            // some bytes do go out before the close.
            if (body.size() < 2) body = "dropped answer";
            size_t half = body.size() / 2;
            // The full size is announced but half is written, so the client can tell the body is
            // short. The lambda holds copies because it runs after Handle has returned.
            res.set_content_provider(body.size(), reply.contentType,
                                     [body, half](size_t, size_t, httplib::DataSink& sink) {
                                         sink.write(body.data(), half);
                                         return false;  // closes the connection mid-body
                                     });
        } else {
            res.set_content(body, reply.contentType);
        }
    }
};

LoopbackServer::LoopbackServer(std::chrono::seconds lifetime) : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    auto handler = [&s](const httplib::Request& req, httplib::Response& res) { s.Handle(req, res); };
    s.server.Get(".*", handler);
    s.server.Post(".*", handler);
    s.server.Put(".*", handler);
    s.server.Delete(".*", handler);
    s.server.Patch(".*", handler);
    s.server.Options(".*", handler);
    // One request per connection: a kept-alive one that the server drops while the client reuses it
    // makes the client send the request again, and the server would count a request twice.
    s.server.set_keep_alive_max_count(1);
    s.port = s.server.bind_to_any_port("127.0.0.1");
    if (s.port <= 0) {
        ADD_FAILURE() << "The loopback server could not bind to 127.0.0.1";
        return;
    }
    s.listener = std::thread([&s] { s.server.listen_after_bind(); });
    // A stop that comes before the accept loop has begun would be missed, and the loop would never end.
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!s.server.is_running() && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
    if (!s.server.is_running()) ADD_FAILURE() << "The loopback server did not start";
    s.watchdog = std::thread([&s, lifetime] {
        std::unique_lock lock(s.mutex);
        if (!s.changed.wait_for(lock, lifetime, [&s] { return s.stopping; })) {
            s.stopping = true;
            // Released before the notify, so that a delayed reply can take the mutex again, see
            // the flag and finish.
            lock.unlock();
            s.changed.notify_all();
            s.server.stop();
        }
    });
}

LoopbackServer::~LoopbackServer() {
    Stop();
}

void LoopbackServer::Stop() {
    Impl& s = *impl_;
    {
        std::lock_guard lock(s.mutex);
        // Set under the lock, so a waiter cannot test the flag, miss the notify and then sleep on.
        s.stopping = true;
    }
    s.changed.notify_all();
    s.server.stop();
    // The joinable checks allow a second call, as from the destructor after an explicit Stop, and
    // cover a failed bind, where no thread was started.
    if (s.listener.joinable()) s.listener.join();
    if (s.watchdog.joinable()) s.watchdog.join();
}

bool LoopbackServer::IsRunning() const {
    std::lock_guard lock(impl_->mutex);
    return !impl_->stopping && impl_->port > 0;
}

int LoopbackServer::Port() const {
    // Needs no lock: the port is written once, in the constructor, before the threads start.
    return impl_->port;
}

std::string LoopbackServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + std::string(path);
}

void LoopbackServer::On(const std::string& path, LoopbackReply reply) {
    std::lock_guard lock(impl_->mutex);
    impl_->byPath[path] = std::move(reply);
}

void LoopbackServer::Queue(LoopbackReply reply) {
    std::lock_guard lock(impl_->mutex);
    impl_->queued.push_back(std::move(reply));
}

std::vector<LoopbackRequest> LoopbackServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

size_t LoopbackServer::RequestCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests.size();
}

bool LoopbackServer::WaitForRequests(size_t count, double seconds) const {
    std::unique_lock lock(impl_->mutex);
    // Counts all requests since the start, not since this call: to wait for a second one, pass 2.
    return impl_->changed.wait_for(lock, std::chrono::duration<double>(seconds),
                                   [&] { return impl_->requests.size() >= count; });
}

}  // namespace enginetest
