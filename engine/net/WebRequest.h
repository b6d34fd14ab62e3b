#pragma once
// An HTTP(S) or file:// request. Requests run on one network thread (see WebRequestWorker); what they
// bring back is handed to the main thread, where IsDone turns true and the operation's completed event
// fires, in a frame after the one that sent it. Wait blocks for the outcome without the frame loop.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/net/DownloadHandler.h"

namespace engine {

class WebRequestAsyncOperation;

enum class WebRequestResult {
    InProgress = 0,
    Success = 1,
    ConnectionError = 2,      // no answer: refused, dropped, timed out, aborted, bad address
    ProtocolError = 3,        // the server answered with an HTTP error status
    DataProcessingError = 4,  // the answer came but could not be stored
};

// Header names compare without case.
struct HeaderNameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};
using HeaderMap = std::map<std::string, std::string, HeaderNameLess>;

class WebRequest : public std::enable_shared_from_this<WebRequest> {
    struct Token {};

public:
    static std::shared_ptr<WebRequest> Create(std::string method, std::string url);
    static std::shared_ptr<WebRequest> Get(std::string url);
    static std::shared_ptr<WebRequest> Head(std::string url);
    static std::shared_ptr<WebRequest> Post(std::string url, std::string_view text,
                                            std::string contentType = "text/plain; charset=utf-8");
    static std::shared_ptr<WebRequest> Post(std::string url, std::vector<uint8_t> bytes,
                                            std::string contentType = "application/octet-stream");
    static std::shared_ptr<WebRequest> Put(std::string url, std::vector<uint8_t> bytes,
                                           std::string contentType = "application/octet-stream");

    WebRequest(Token, std::string method, std::string url);
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& Method() const { return method_; }
    const std::string& Url() const { return url_; }

    // Settings; refused (false, logged) once the request is sent.
    bool SetRequestHeader(const std::string& name, const std::string& value);
    std::string GetRequestHeader(std::string_view name) const;
    bool SetBody(std::vector<uint8_t> bytes, std::string contentType);
    bool SetBody(std::string_view text, std::string contentType);
    // Asks for bytes from..to, both included (to < 0: to the end), as a Range header.
    bool SetRange(int64_t from, int64_t to = -1);
    // Whole seconds for the whole transfer; 0 (unset) takes the default. No request waits forever: with
    // the default, an answer kept in memory has DefaultTimeout() seconds in all, and a download to a file
    // (which may be large) is stopped once nothing has arrived for that long.
    bool SetTimeout(int seconds);
    int Timeout() const { return timeout_; }
    static constexpr int kDefaultTimeoutSeconds = 60;
    // For tests and tools that cannot wait a minute; 0 or less restores kDefaultTimeoutSeconds.
    static void SetDefaultTimeout(int seconds);
    static int DefaultTimeout();
    // The default keeps the body in memory.
    bool SetDownloadHandler(std::shared_ptr<DownloadHandler> handler);
    const std::shared_ptr<DownloadHandler>& GetDownloadHandler() const { return handler_; }

    // Starts the request. A second call is logged and returns the first call's operation.
    std::shared_ptr<WebRequestAsyncOperation> SendWebRequest();
    // Stops a request in flight; it ends as a ConnectionError "Request aborted".
    void Abort();
    // Blocks until the request has its outcome or the seconds have passed; true when it is done. Works
    // without frames; the completed event still fires from a later frame.
    bool Wait(float timeoutSeconds);

    // The outcome, readable once IsDone (before that: InProgress, code 0, empty texts).
    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    bool IsSent() const { return sent_; }
    WebRequestResult Result() const;
    long ResponseCode() const;
    // "404 Not Found" for an HTTP error, libcurl's text for a transport error, empty on success.
    const std::string& Error() const;
    // Empty when absent. Repeated headers are joined with ", ".
    std::string GetResponseHeader(std::string_view name) const;
    const HeaderMap& GetResponseHeaders() const;
    // The download handler's body in memory (a file handler keeps only an error answer's); empty before
    // IsDone.
    const std::vector<uint8_t>& Data() const;
    std::string Text() const;

    // Live while the request runs; 1 once it succeeded. 0 while the size is unknown.
    float DownloadProgress() const;
    float UploadProgress() const;
    uint64_t DownloadedBytes() const { return downloadedBytes_.load(); }

private:
    friend class WebRequestWorker;
    bool CheckUnsent(const char* what) const;
    // Main thread: makes the outcome visible and fires completed once.
    void Deliver();
    bool HasRange() const;

    // Settings, fixed once sent.
    std::string method_;
    std::string url_;
    std::vector<std::pair<std::string, std::string>> headers_;
    std::vector<uint8_t> body_;
    bool hasBody_ = false;
    int timeout_ = 0;
    std::shared_ptr<DownloadHandler> handler_;
    bool sent_ = false;
    std::weak_ptr<WebRequestAsyncOperation> operation_;

    // Live counters written by the network thread.
    std::atomic<bool> abortRequested_{false};
    std::atomic<int64_t> downloadNow_{0}, downloadTotal_{0}, uploadNow_{0}, uploadTotal_{0};
    std::atomic<uint64_t> downloadedBytes_{0};

    // The outcome: written once by the network thread before finished_, read after done_.
    WebRequestResult result_ = WebRequestResult::InProgress;
    long responseCode_ = 0;
    std::string error_;
    HeaderMap responseHeaders_;

    mutable std::mutex mutex_;
    std::condition_variable finishedSignal_;
    bool finished_ = false;  // under mutex_
    std::atomic<bool> done_{false};
    bool delivered_ = false;  // main thread
};

}  // namespace engine
