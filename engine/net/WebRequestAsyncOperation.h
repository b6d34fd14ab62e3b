#pragma once
// What SendWebRequest returns: routines co_await it (IsDone), and its completed event fires on the main
// thread in a later frame. The network thread keeps it alive until then, so a caller may add a handler
// and let go of it. Handlers added after it is done are not called.
#include <memory>

#include "engine/core/Event.h"
#include "engine/net/WebRequest.h"

namespace engine {

class WebRequestAsyncOperation {
public:
    explicit WebRequestAsyncOperation(std::shared_ptr<WebRequest> request) : request_(std::move(request)) {}

    bool IsDone() const { return request_->IsDone(); }
    float Progress() const { return request_->DownloadProgress(); }
    const std::shared_ptr<WebRequest>& Request() const { return request_; }
    bool Wait(float timeoutSeconds) { return request_->Wait(timeoutSeconds); }

    Event<WebRequestAsyncOperation*> completed;

private:
    std::shared_ptr<WebRequest> request_;
};

}  // namespace engine
