#pragma once
// Engine internals: the one network thread. It drives every request with a single curl multi handle, so
// many requests share one thread and its connection cache. Started by the first request, stopped by
// Net::Shutdown (which aborts what is still in flight).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class WebRequest;
class WebRequestAsyncOperation;

class WebRequestWorker {
public:
    static void Submit(std::shared_ptr<WebRequestAsyncOperation> op);
    // Makes the thread look at abort requests now.
    static void Wake();
    // Main thread: the request's completion has been delivered.
    static void Forget(const WebRequest* request);
    static size_t PendingCount();
    static void Shutdown();

    // Where a Location header sends a request made to `from`: the absolute address, or empty when it
    // cannot be resolved.
    static std::string RedirectTarget(const std::string& from, const std::string& location);
    // True when a redirect from `from` to `to` would leave https for anything else: what a secure
    // request sends and receives must never travel in the clear.
    static bool IsDowngrade(const std::string& from, const std::string& to);

private:
    struct Transfer;
    static void Run();
    static bool Start(Transfer& transfer);
    static void Finish(Transfer& transfer, int curlCode, bool aborted, bool post);
    static size_t OnBody(char* data, size_t size, size_t count, void* user);
    static size_t OnHeader(char* data, size_t size, size_t count, void* user);
    static int OnProgress(void* user, long downloadTotal, long downloadNow, long uploadTotal, long uploadNow);
};

}  // namespace engine
