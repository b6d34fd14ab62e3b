#pragma once
// An attribution SDK that keeps and logs what it is told. Events before Start are kept but marked, as
// the real SDK drops them.
#include <vector>

#include "engine/data/OrderedMap.h"
#include "engine/platform/AttributionSdk.h"

namespace engine {

class RecordingAttributionSdk : public AttributionSdk {
public:
    struct Event {
        std::string token;
        double revenue = 0;
        std::string currency;
        std::string transactionId;
        bool afterStart = false;
    };

    OrderedMap<std::string, std::string> sessionParameters;
    std::string appToken;
    std::vector<Event> events;

    void AddSessionCallbackParameter(const std::string& key, const std::string& value) override;
    void Start(const std::string& appToken, bool production) override;
    bool IsStarted() override { return started_; }
    void TrackEvent(const std::string& eventToken) override;
    void TrackRevenue(const std::string& eventToken, double revenue, const std::string& currency,
                      const std::string& transactionId) override;

private:
    bool started_ = false;
};

}  // namespace engine
