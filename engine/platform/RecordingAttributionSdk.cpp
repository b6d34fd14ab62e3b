/*
 * Stores session parameters, the app token and events in public fields for later inspection,
 * logging as it goes. Start sets the flag that each event copies when it is recorded, so an event
 * tracked before Start stays marked that way afterwards.
 */
#include "engine/platform/RecordingAttributionSdk.h"

#include "engine/core/Debug.h"

namespace engine {

void RecordingAttributionSdk::AddSessionCallbackParameter(const std::string& key, const std::string& value) {
    sessionParameters[key] = value;
    Debug::Log("Attribution SDK: session parameter " + key);
}

void RecordingAttributionSdk::Start(const std::string& token, bool production) {
    // An empty token changes nothing: an earlier accepted token and the started state both stay in
    // force.
    if (token.empty()) {
        Debug::LogWarning("Attribution SDK: start without an app token ignored");
        return;
    }
    appToken = token;
    started_ = true;
    Debug::Log(std::string("Attribution SDK: started") + (production ? " (production)" : " (sandbox)"));
}

void RecordingAttributionSdk::TrackEvent(const std::string& eventToken) {
    events.push_back({eventToken, 0, "", "", started_});
    Debug::Log("Attribution SDK: event " + eventToken);
}

void RecordingAttributionSdk::TrackRevenue(const std::string& eventToken, double revenue,
                                           const std::string& currency, const std::string& transactionId) {
    events.push_back({eventToken, revenue, currency, transactionId, started_});
    Debug::Log("Attribution SDK: revenue event " + eventToken + " " + currency);
}

}  // namespace engine
