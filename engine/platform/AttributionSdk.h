#pragma once
// The attribution SDK: started with the app's token, then told about milestone events.
#include <string>

namespace engine {

class AttributionSdk {
public:
    virtual ~AttributionSdk() = default;

    virtual void AddSessionCallbackParameter(const std::string& key, const std::string& value) = 0;
    virtual void Start(const std::string& appToken, bool production) = 0;
    virtual bool IsStarted() = 0;
    virtual void TrackEvent(const std::string& eventToken) = 0;
    virtual void TrackRevenue(const std::string& eventToken, double revenue, const std::string& currency,
                              const std::string& transactionId) = 0;
};

}  // namespace engine
