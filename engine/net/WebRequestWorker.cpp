/*
 * Runs web requests on one background thread through a curl multi handle. Submit queues an
 * operation and starts the thread when there is none; Run picks it up, Start turns it into a curl
 * handle, and curl calls OnHeader, OnBody and OnProgress as data moves. Finish settles the
 * outcome, frees the transfer's curl objects and posts Deliver to the main thread, which calls
 * Forget. g_state.mutex guards the queues, the multi handle and the stop flag; it is not
 * recursive, so Finish must be called without it. Shutdown joins the thread before it frees the
 * multi handle.
 */
#include "engine/net/WebRequestWorker.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/net/HttpStatus.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestAsyncOperation.h"

namespace engine {

// curl_easy_setopt takes the callback as a variadic argument, where a wrong signature could pass
// unnoticed.
static_assert(std::is_same_v<curl_off_t, long>, "the progress callback is declared with long offsets");

// The state of one request while the worker holds it. curl keeps its address as callback data, so
// it must stay put: Run stores it behind a unique_ptr. The curl objects are freed by Finish, not
// by a destructor.
struct WebRequestWorker::Transfer {
    explicit Transfer(std::shared_ptr<WebRequestAsyncOperation> o)
        : op(std::move(o)), request(op->Request().get()) {}
    std::shared_ptr<WebRequestAsyncOperation> op;
    WebRequest* request;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HeaderMap headers;
    std::string reason;  // the server's phrase in the last status line
    // Set at the first body bytes, so it tells Finish whether Begin has been called.
    bool begun = false;
    bool ranged = false;
    bool noBody = false;  // a HEAD request
    bool handlerFailed = false;
    long status = 0;              // of the answer whose headers are arriving
    std::string refusedRedirect;  // why a redirect was not followed
};

namespace {
const char* const kAborted = "Request aborted";

struct WorkerState {
    std::mutex mutex;
    std::vector<std::shared_ptr<WebRequestAsyncOperation>> incoming;  // not yet picked up by the thread
    std::vector<std::shared_ptr<WebRequestAsyncOperation>> pending;   // sent, completion not delivered
    std::thread thread;
    CURLM* multi = nullptr;
    bool stopping = false;

    // Only reached when the program ends without an engine shutdown.
    ~WorkerState() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            if (multi) curl_multi_wakeup(multi);
        }
        // Joined after the lock is released, since Run needs the mutex to see stopping.
        if (thread.joinable()) thread.join();
        if (multi) curl_multi_cleanup(multi);
    }
};
WorkerState g_state;
std::once_flag g_curlInit;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The prefix must be given in lower case, because only the text is converted.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char p, char c) { return std::tolower(static_cast<unsigned char>(c)) == p; });
}

bool IsFileUrl(const std::string& url) {
    return StartsWithNoCase(url, "file://");
}

bool IsHttpsUrl(std::string_view url) {
    return StartsWithNoCase(Trim(url), "https://");
}
}  // namespace

void WebRequestWorker::Submit(std::shared_ptr<WebRequestAsyncOperation> op) {
    std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    {
        std::lock_guard lock(g_state.mutex);
        // True at first use and again after a Shutdown, which moves the thread out; either way a
        // new multi handle is made.
        if (!g_state.thread.joinable()) {
            g_state.multi = curl_multi_init();
            g_state.stopping = false;
            if (g_state.multi) g_state.thread = std::thread(&WebRequestWorker::Run);
        }
        g_state.pending.push_back(op);
        if (g_state.multi) {
            g_state.incoming.push_back(std::move(op));
            // Called under the lock, so Shutdown cannot free the handle at the same moment.
            curl_multi_wakeup(g_state.multi);
            return;
        }
    }
    // No network thread could be made: the request fails like any other, from a later frame.
    Transfer failed(std::move(op));
    Finish(failed, CURLE_FAILED_INIT, false, true);
}

void WebRequestWorker::Wake() {
    std::lock_guard lock(g_state.mutex);
    if (g_state.multi) curl_multi_wakeup(g_state.multi);
}

void WebRequestWorker::Forget(const WebRequest* request) {
    std::lock_guard lock(g_state.mutex);
    std::erase_if(g_state.pending, [request](const auto& op) { return op->Request().get() == request; });
}

size_t WebRequestWorker::PendingCount() {
    std::lock_guard lock(g_state.mutex);
    return g_state.pending.size();
}

void WebRequestWorker::Shutdown() {
    std::thread thread;
    {
        std::lock_guard lock(g_state.mutex);
        g_state.stopping = true;
        if (g_state.multi) curl_multi_wakeup(g_state.multi);
        // Taking the thread out lets a later Submit start a new one, and lets the join below run
        // without the mutex that the loop in Run needs.
        thread = std::move(g_state.thread);
    }
    // The thread ends every transfer it holds as aborted, without posting to the main thread.
    if (thread.joinable()) thread.join();
    std::vector<std::shared_ptr<WebRequestAsyncOperation>> pending;
    {
        std::lock_guard lock(g_state.mutex);
        if (g_state.multi) curl_multi_cleanup(g_state.multi);
        g_state.multi = nullptr;
        g_state.stopping = false;
        g_state.incoming.clear();
        // Swapped into a local so the completed handlers are cleared and the requests released
        // outside the lock.
        pending.swap(g_state.pending);
    }
    // Completions already posted are dropped with the main thread's queue; nobody is called back while
    // the engine goes down, but every request reads as done.
    for (auto& op : pending) {
        WebRequest& request = *op->Request();
        request.delivered_ = true;
        request.done_.store(true, std::memory_order_release);
        op->completed.Clear();
    }
}

void WebRequestWorker::Run() {
    std::vector<std::unique_ptr<Transfer>> active;
    CURLM* multi = nullptr;
    // Each pass takes new work, drops aborted transfers, lets curl move data, finishes what is
    // done, then sleeps until there is something to do.
    for (;;) {
        std::vector<std::shared_ptr<WebRequestAsyncOperation>> incoming;
        bool stopping;
        {
            std::lock_guard lock(g_state.mutex);
            incoming.swap(g_state.incoming);
            stopping = g_state.stopping;
            multi = g_state.multi;
        }
        for (auto& op : incoming) {
            auto transfer = std::make_unique<Transfer>(std::move(op));
            if (stopping) {
                Finish(*transfer, CURLE_OK, true, false);
            } else if (!multi) {
                Finish(*transfer, CURLE_FAILED_INIT, false, true);
            } else if (!Start(*transfer) || curl_multi_add_handle(multi, transfer->easy) != CURLM_OK) {
                Finish(*transfer, CURLE_FAILED_INIT, false, true);
            } else {
                active.push_back(std::move(transfer));
            }
        }
        if (stopping || !multi) {
            for (auto& transfer : active) Finish(*transfer, CURLE_OK, true, false);
            active.clear();
            return;
        }

        // Aborts are handled here rather than in a curl callback, so a handle is never removed
        // while curl is running it.
        std::erase_if(active, [](const std::unique_ptr<Transfer>& t) {
            if (!t->request->abortRequested_.load()) return false;
            Finish(*t, CURLE_OK, true, true);
            return true;
        });

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Copied out first, since the message is no longer valid once Finish removes the
            // handle from multi.
            CURL* easy = msg->easy_handle;
            CURLcode code = msg->data.result;
            auto it =
                std::find_if(active.begin(), active.end(), [easy](const auto& t) { return t->easy == easy; });
            if (it == active.end()) continue;
            Finish(**it, code, false, true);
            active.erase(it);
        }
        // Waits up to 1000 ms for socket activity. curl_multi_wakeup ends the wait early, and one
        // sent before the wait began is not lost.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
}

bool WebRequestWorker::Start(Transfer& t) {
    WebRequest& r = *t.request;
    CURL* e = curl_easy_init();
    if (!e) return false;
    t.easy = e;
    curl_easy_setopt(e, CURLOPT_URL, r.url_.c_str());
    // Keeps curl from using signals, which do not mix well with a multithreaded program.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A server may send us elsewhere on the web, never to a local file, and a secure request stays
    // secure (OnHeader refuses the downgrade with a clear error before curl would follow it).
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, IsHttpsUrl(r.url_) ? "https" : "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 32L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WebRequestWorker::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &WebRequestWorker::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    // curl leaves the progress callback off unless this is 0.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &WebRequestWorker::OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
    if (r.timeout_ > 0) {
        curl_easy_setopt(e, CURLOPT_TIMEOUT, static_cast<long>(r.timeout_));
    } else if (dynamic_cast<DownloadHandlerFile*>(r.handler_.get())) {
        // A file may take long to arrive; only a transfer that has stalled is given up.
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, static_cast<long>(WebRequest::DefaultTimeout()));
        // With the limit at 1 byte per second, a default of 60 gives up a transfer that has stayed
        // below that speed for 60 seconds.
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(WebRequest::DefaultTimeout()));
    } else {
        curl_easy_setopt(e, CURLOPT_TIMEOUT, static_cast<long>(WebRequest::DefaultTimeout()));
    }

    std::string method = r.method_;
    // Upper case only chooses the branch below. "get" without a body is sent as GET, while "patch"
    // goes out as the caller wrote it.
    std::transform(method.begin(), method.end(), method.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // curl keeps only the pointer, so body_ must stay unchanged until Finish frees the handle. An
    // empty body becomes "" because a null pointer would make curl ask a read callback for the
    // data.
    const char* body = r.body_.empty() ? "" : reinterpret_cast<const char*>(r.body_.data());
    auto bodySize = static_cast<curl_off_t>(r.body_.size());
    if (method == "HEAD") {
        t.noBody = true;
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (method == "GET" && !r.hasBody_) {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (method == "POST") {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, bodySize);
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, body);
    } else {
        // A GET with a body also comes here, since the HTTPGET option would send it without one.
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method_.c_str());
        if (r.hasBody_) {
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, bodySize);
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, body);
        }
    }

    bool hasExpect = false;
    for (const auto& [name, value] : r.headers_) {
        // "Name;" is how curl sends a header with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        t.headerList = curl_slist_append(t.headerList, line.c_str());
        // Two names match without case when neither sorts before the other.
        if (!HeaderNameLess{}(name, "Expect") && !HeaderNameLess{}("Expect", name)) hasExpect = true;
    }
    // Without this curl holds large bodies back for a "100 Continue" that some servers never send.
    if (!hasExpect) t.headerList = curl_slist_append(t.headerList, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);

    // An HTTP request already carries the range in its header list; a file address gets "100-199"
    // out of "bytes=100-199".
    std::string range = r.GetRequestHeader("Range");
    t.ranged = !range.empty();
    // A file address takes no headers; its range is given to curl directly.
    if (t.ranged && IsFileUrl(r.url_) && range.rfind("bytes=", 0) == 0)
        curl_easy_setopt(e, CURLOPT_RANGE, range.substr(6).c_str());
    return true;
}

// Settles one transfer, testing the most specific cause first. A refused redirect and a failed
// handler come before curl's own code, which would report both as a plain write error. Without
// post, as during shutdown, nothing is queued for the main thread.
void WebRequestWorker::Finish(Transfer& t, int curlCode, bool aborted, bool post) {
    WebRequest& r = *t.request;
    DownloadHandler& handler = *r.handler_;
    // Stays 0 when no curl handle was made.
    long status = 0;
    if (t.easy) curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);

    WebRequestResult result = WebRequestResult::Success;
    std::string error;
    auto code = static_cast<CURLcode>(curlCode);
    if (aborted) {
        // Complete(false) lets a file handler close its file and drop the temporary one.
        handler.Complete(false);
        result = WebRequestResult::ConnectionError;
        error = kAborted;
    } else if (!t.refusedRedirect.empty()) {
        handler.Complete(false);
        result = WebRequestResult::ConnectionError;
        error = t.refusedRedirect;
    } else if (t.handlerFailed) {
        handler.Complete(false);
        result = WebRequestResult::DataProcessingError;
        error = handler.Error().empty() ? std::string("Could not store the download") : handler.Error();
    } else if (code != CURLE_OK) {
        handler.Complete(false);
        result = WebRequestResult::ConnectionError;
        error = curl_easy_strerror(code);
    } else {
        bool httpError = status >= 400;
        // These answers carry no body by definition: a file handler keeps the file it has (a 304 says
        // the copy on disk is current).
        bool bodiless = !t.begun && (t.noBody || status == 204 || status == 304);
        // With an empty body curl does not call OnBody, so Begin runs here and a 200 answer of
        // zero bytes still creates an empty file. For a status of 400 or more, keep is false.
        bool stored =
            bodiless || ((t.begun || handler.Begin(status, t.ranged)) && handler.Complete(!httpError));
        if (!stored) {
            result = WebRequestResult::DataProcessingError;
            error = handler.Error().empty() ? std::string("Could not store the download") : handler.Error();
        } else if (httpError) {
            result = WebRequestResult::ProtocolError;
            error = HttpStatus::ErrorText(status, t.reason);
        }
    }

    if (t.easy) {
        // The handle must leave multi before it is cleaned up.
        std::lock_guard lock(g_state.mutex);
        if (g_state.multi) curl_multi_remove_handle(g_state.multi, t.easy);
    }
    if (t.easy) curl_easy_cleanup(t.easy);
    t.easy = nullptr;
    curl_slist_free_all(t.headerList);
    t.headerList = nullptr;

    {
        // The outcome and finished_ change under one lock, so a thread in Wait sees them together.
        std::lock_guard lock(r.mutex_);
        r.result_ = result;
        r.responseCode_ = status;
        r.error_ = std::move(error);
        r.responseHeaders_ = std::move(t.headers);
        r.finished_ = true;
        // Posted before a waiter can wake, so a frame after Wait always delivers the event.
        if (post) MainThread::Post([op = t.op] { op->Request()->Deliver(); });
    }
    // t.op still holds the request here, so it outlives this call even if Deliver has already run.
    r.finishedSignal_.notify_all();
}

size_t WebRequestWorker::OnBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    size_t n = size * count;
    DownloadHandler& handler = *t.request->handler_;
    // Begin waits for the first body bytes, when curl knows the status of the answer they belong
    // to.
    if (!t.begun) {
        t.begun = true;
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        if (!handler.Begin(status, t.ranged)) {
            t.handlerFailed = true;
            // A count other than n stops the transfer. When n is 0, returning 0 would mean
            // success, hence the 1.
            return n == 0 ? 1 : 0;
        }
    }
    if (!handler.Receive(reinterpret_cast<const uint8_t*>(data), n)) {
        t.handlerFailed = true;
        return n == 0 ? 1 : 0;
    }
    t.request->downloadedBytes_.fetch_add(n);
    return n;
}

size_t WebRequestWorker::OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string_view line = Trim(std::string_view(data, n));
    if (line.rfind("HTTP/", 0) == 0) {
        // A new answer (after a redirect or an interim 100): its headers replace the last one's.
        t.headers.clear();
        t.reason.clear();
        t.status = 0;
        // For "HTTP/1.1 404 Not Found" codeStart is 8 and reasonStart is 12, giving status 404 and
        // reason "Not Found". "HTTP/2 200" has no second space, so its reason stays empty.
        size_t codeStart = line.find(' ');
        size_t reasonStart = codeStart == std::string_view::npos ? codeStart : line.find(' ', codeStart + 1);
        if (codeStart != std::string_view::npos) {
            std::string_view code = line.substr(codeStart + 1, 3);
            if (code.size() == 3 &&
                std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }))
                t.status = (code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0');
        }
        if (reasonStart != std::string_view::npos) t.reason = std::string(Trim(line.substr(reasonStart + 1)));
        return n;
    }
    size_t colon = line.find(':');
    // Passes over lines that are no header, such as the blank one that ends the block.
    if (colon == std::string_view::npos || colon == 0) return n;
    std::string name(Trim(line.substr(0, colon)));
    std::string value(Trim(line.substr(colon + 1)));
    const bool redirect =
        t.status == 301 || t.status == 302 || t.status == 303 || t.status == 307 || t.status == 308;
    if (redirect && !HeaderNameLess{}(name, "Location") && !HeaderNameLess{}("Location", name)) {
        // Checked here, before curl follows it: curl itself would only say the protocol is unsupported.
        char* current = nullptr;
        // This is the address of the hop that answered, so in a chain each redirect is judged
        // against the one before it. curl owns the string, hence the copy.
        curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &current);
        const std::string from = current ? current : t.request->url_;
        const std::string to = RedirectTarget(from, value);
        if (IsDowngrade(from, to)) {
            t.refusedRedirect = "Refused the redirect from " + from + " to " + (to.empty() ? value : to) +
                                ": it leaves https";
            return 0;  // stops the transfer
        }
    }
    // Two lines "Via: a" and "Via: b" become one entry, "a, b".
    auto [it, inserted] = t.headers.try_emplace(name, value);
    if (!inserted) it->second += ", " + value;
    return n;
}

// An empty result means the address could not be resolved, which IsDowngrade treats as leaving
// https. From a base path "/a/b", the location "c" resolves to "/a/c".
std::string WebRequestWorker::RedirectTarget(const std::string& from, const std::string& location) {
    CURLU* url = curl_url();
    if (!url) return {};
    std::string resolved;
    // Setting a relative address on a handle that holds the base resolves it the way curl follows it.
    if (curl_url_set(url, CURLUPART_URL, from.c_str(), 0) == CURLUE_OK &&
        curl_url_set(url, CURLUPART_URL, location.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        char* text = nullptr;
        if (curl_url_get(url, CURLUPART_URL, &text, 0) == CURLUE_OK && text) resolved = text;
        curl_free(text);
    }
    curl_url_cleanup(url);
    return resolved;
}

// A request that starts on http may go to http or https; one on https may only go to https.
bool WebRequestWorker::IsDowngrade(const std::string& from, const std::string& to) {
    // From https, anything that is not plainly https again (another scheme, or an address that does not
    // resolve) is refused.
    return IsHttpsUrl(from) && !IsHttpsUrl(to);
}

// Copies curl's counters for the progress getters. A total stays 0 while curl does not know it,
// and Fraction turns that into 0. Returning 0 lets the transfer go on.
int WebRequestWorker::OnProgress(void* user, long downloadTotal, long downloadNow, long uploadTotal,
                                 long uploadNow) {
    auto& r = *static_cast<Transfer*>(user)->request;
    r.downloadTotal_.store(downloadTotal);
    r.downloadNow_.store(downloadNow);
    r.uploadTotal_.store(uploadTotal);
    r.uploadNow_.store(uploadNow);
    return 0;
}

}  // namespace engine
