/*
 * Builds requests, checks their settings and hands results over from the network thread to the
 * main thread. The factories and setters fill plain fields, which CheckUnsent freezes once
 * SendWebRequest sets sent_ and submits the operation. The worker later writes the outcome and
 * sets finished_ under mutex_; Wait or Deliver then turns done_ true, and the result getters give
 * neutral values until that happens. The settings and sent_ have no lock, so set them and send
 * from one thread.
 */
#include "engine/net/WebRequest.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"
#include "engine/net/WebRequestAsyncOperation.h"
#include "engine/net/WebRequestWorker.h"

namespace engine {
namespace {
const std::string kEmpty;
const std::vector<uint8_t> kNoBytes;
const HeaderMap kNoHeaders;

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Token characters of a header name; anything else could split or smuggle a header.
bool IsValidHeaderName(std::string_view name) {
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        // The bounds refuse spaces, control characters and bytes above ASCII. They also keep '\0'
        // from strchr, which would find it as the list's terminator.
        return u > 32 && u < 127 && !std::strchr("()<>@,;:\\\"/[]?={}", c);
    });
}

bool IsValidHeaderValue(std::string_view value) {
    // A line break would end the header early, and '\0' would cut the C string given to curl.
    return std::none_of(value.begin(), value.end(),
                        [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

float Fraction(int64_t now, int64_t total) {
    // An unknown total is 0 and gives 0 rather than a division by zero; 50 of 200 gives 0.25.
    if (total <= 0) return 0.0f;
    return std::clamp(static_cast<float>(static_cast<double>(now) / static_cast<double>(total)), 0.0f, 1.0f);
}
}  // namespace

bool HeaderNameLess::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

WebRequest::WebRequest(Token, std::string method, std::string url)
    : method_(std::move(method)), url_(std::move(url)), handler_(std::make_shared<DownloadHandlerBuffer>()) {}

std::shared_ptr<WebRequest> WebRequest::Create(std::string method, std::string url) {
    return std::make_shared<WebRequest>(Token{}, std::move(method), std::move(url));
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return Create("GET", std::move(url));
}

std::shared_ptr<WebRequest> WebRequest::Head(std::string url) {
    return Create("HEAD", std::move(url));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string_view text,
                                             std::string contentType) {
    auto request = Create("POST", std::move(url));
    request->SetBody(text, std::move(contentType));
    return request;
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::vector<uint8_t> bytes,
                                             std::string contentType) {
    auto request = Create("POST", std::move(url));
    request->SetBody(std::move(bytes), std::move(contentType));
    return request;
}

std::shared_ptr<WebRequest> WebRequest::Put(std::string url, std::vector<uint8_t> bytes,
                                            std::string contentType) {
    auto request = Create("PUT", std::move(url));
    request->SetBody(std::move(bytes), std::move(contentType));
    return request;
}

bool WebRequest::CheckUnsent(const char* what) const {
    if (!sent_) return true;
    Debug::LogError(std::string("Web request to ") + url_ + ": " + what + " after it was sent is ignored");
    return false;
}

bool WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    if (!CheckUnsent("a header set")) return false;
    if (!IsValidHeaderName(name) || !IsValidHeaderValue(value)) {
        Debug::LogError("Web request to " + url_ + ": header '" + name + "' is not a valid header");
        return false;
    }
    // A name that differs only in case replaces the earlier value, so the list holds one entry for
    // each name.
    for (auto& [n, v] : headers_) {
        if (EqualsNoCase(n, name)) {
            v = value;
            return true;
        }
    }
    headers_.emplace_back(name, value);
    return true;
}

std::string WebRequest::GetRequestHeader(std::string_view name) const {
    for (auto& [n, v] : headers_)
        if (EqualsNoCase(n, name)) return v;
    return {};
}

bool WebRequest::SetBody(std::vector<uint8_t> bytes, std::string contentType) {
    if (!CheckUnsent("a body set")) return false;
    body_ = std::move(bytes);
    hasBody_ = true;
    // An empty contentType leaves any Content-Type header as it was.
    if (!contentType.empty() && !SetRequestHeader("Content-Type", contentType)) return false;
    return true;
}

bool WebRequest::SetBody(std::string_view text, std::string contentType) {
    return SetBody(std::vector<uint8_t>(text.begin(), text.end()), std::move(contentType));
}

bool WebRequest::SetRange(int64_t from, int64_t to) {
    // From 100 to 199 gives "bytes=100-199", from 100 to -1 gives "bytes=100-", and from 100 to 50
    // is refused.
    if (from < 0 || (to >= 0 && to < from)) {
        Debug::LogError("Web request to " + url_ + ": byte range " + std::to_string(from) + "-" +
                        std::to_string(to) + " is not valid");
        return false;
    }
    std::string value = "bytes=" + std::to_string(from) + "-";
    if (to >= 0) value += std::to_string(to);
    return SetRequestHeader("Range", value);
}

bool WebRequest::SetTimeout(int seconds) {
    if (!CheckUnsent("a time-out set")) return false;
    if (seconds < 0) {
        Debug::LogError("Web request to " + url_ + ": time-out " + std::to_string(seconds) + " is negative");
        return false;
    }
    timeout_ = seconds;
    return true;
}

namespace {
std::atomic<int> g_defaultTimeout{WebRequest::kDefaultTimeoutSeconds};
}

void WebRequest::SetDefaultTimeout(int seconds) {
    g_defaultTimeout.store(seconds > 0 ? seconds : kDefaultTimeoutSeconds);
}

int WebRequest::DefaultTimeout() {
    return g_defaultTimeout.load();
}

bool WebRequest::SetDownloadHandler(std::shared_ptr<DownloadHandler> handler) {
    if (!CheckUnsent("a download handler set")) return false;
    if (!handler) {
        Debug::LogError("Web request to " + url_ + ": the download handler is null");
        return false;
    }
    handler_ = std::move(handler);
    return true;
}

bool WebRequest::HasRange() const {
    return !GetRequestHeader("Range").empty();
}

std::shared_ptr<WebRequestAsyncOperation> WebRequest::SendWebRequest() {
    if (sent_) {
        Debug::LogError("Web request to " + url_ + " was already sent");
        // The weak pointer is empty once the first operation is gone, as after delivery when the
        // caller kept no reference. The new operation then reads the same request, but nothing is
        // submitted and its completed event does not fire.
        if (auto op = operation_.lock()) return op;
        return std::make_shared<WebRequestAsyncOperation>(shared_from_this());
    }
    sent_ = true;
    auto op = std::make_shared<WebRequestAsyncOperation>(shared_from_this());
    // Held weakly because the operation owns the request; a strong pointer here would keep both
    // alive for good.
    operation_ = op;
    WebRequestWorker::Submit(op);
    return op;
}

void WebRequest::Abort() {
    if (!sent_ || IsDone()) return;
    // The worker's loop reads this flag on each pass, and the wake-up keeps it from sitting out
    // its poll first.
    abortRequested_.store(true);
    WebRequestWorker::Wake();
}

bool WebRequest::Wait(float timeoutSeconds) {
    if (IsDone()) return true;
    if (!sent_) {
        Debug::LogError("Web request to " + url_ + ": waited for before it was sent");
        return false;
    }
    std::unique_lock lock(mutex_);
    // A negative wait counts as zero, so the call only checks whether the outcome is there.
    auto limit = std::chrono::duration<double>(std::max(0.0f, timeoutSeconds));
    // With finished_ as the predicate, a result that came before this call returns at once and a
    // spurious wake-up goes on waiting.
    if (!finishedSignal_.wait_for(lock, limit, [this] { return finished_; })) return false;
    // Marks the request done but not delivered, so the Deliver already posted still fires
    // completed.
    done_.store(true, std::memory_order_release);
    return true;
}

void WebRequest::Deliver() {
    // Set by an earlier delivery or by the worker's Shutdown. done_ cannot serve here, since Wait
    // may have set it before completed fired.
    if (delivered_) return;
    delivered_ = true;
    // Pairs with the acquire load in IsDone: whoever reads true also sees the outcome fields
    // written before it.
    done_.store(true, std::memory_order_release);
    // Done before the handlers run, so the pending count they read no longer includes this
    // request.
    WebRequestWorker::Forget(this);
    auto op = operation_.lock();
    if (!op) return;
    // Handlers often hold the request or the operation; dropping them after the call breaks the loop.
    struct ClearAfter {
        WebRequestAsyncOperation* op;
        ~ClearAfter() { op->completed.Clear(); }
    } clear{op.get()};
    op->completed.Invoke(op.get());
}

WebRequestResult WebRequest::Result() const {
    // The network thread writes result_, so it is read only after the acquire load in IsDone.
    return IsDone() ? result_ : WebRequestResult::InProgress;
}

long WebRequest::ResponseCode() const {
    return IsDone() ? responseCode_ : 0;
}

const std::string& WebRequest::Error() const {
    return IsDone() ? error_ : kEmpty;
}

std::string WebRequest::GetResponseHeader(std::string_view name) const {
    if (!IsDone()) return {};
    auto it = responseHeaders_.find(name);
    return it == responseHeaders_.end() ? std::string() : it->second;
}

const HeaderMap& WebRequest::GetResponseHeaders() const {
    return IsDone() ? responseHeaders_ : kNoHeaders;
}

const std::vector<uint8_t>& WebRequest::Data() const {
    // Until then the handler's buffer may still be growing on the network thread, so callers get a
    // shared empty vector.
    return IsDone() ? handler_->Data() : kNoBytes;
}

std::string WebRequest::Text() const {
    const auto& data = Data();
    return std::string(data.begin(), data.end());
}

float WebRequest::DownloadProgress() const {
    // Success reads as 1 even when the total was never known, as with an empty body.
    if (IsDone() && result_ == WebRequestResult::Success) return 1.0f;
    return Fraction(downloadNow_.load(), downloadTotal_.load());
}

float WebRequest::UploadProgress() const {
    if (IsDone() && result_ == WebRequestResult::Success) return 1.0f;
    return Fraction(uploadNow_.load(), uploadTotal_.load());
}

}  // namespace engine
