/*
 * Forwards game events unchanged to FacebookEventHelper and keeps no state. The edition and SDK
 * checks are made there, so an event sent too early is dropped without the caller being told.
 */
#include "services/EventTrackingHelper.h"

#include "services/FacebookEventHelper.h"

void EventTrackingHelper::TrackEvent(const std::string& eventName) {
    FacebookEventHelper::TrackEvent(eventName);
}

void EventTrackingHelper::TrackEvent(const std::string& eventName,
                                     const engine::OrderedMap<std::string, std::string>& parameters) {
    FacebookEventHelper::Parameters copy;
    // Copies the entries in the order Keys() gives. Find cannot miss here, because each key comes
    // from the same map.
    for (const std::string& key : parameters.Keys()) copy.Add(key, *parameters.Find(key));
    FacebookEventHelper::TrackEvent(eventName, copy);
}

void EventTrackingHelper::TrackLevelAchievedEvent(int level) {
    FacebookEventHelper::TrackLevelAchievedEvent(level);
}

void EventTrackingHelper::TrackTutorialCompleteEvent(const std::string& tutorialId,
                                                     const std::string& tutorialName) {
    FacebookEventHelper::TrackTutorialCompleteEvent(tutorialId, tutorialName);
}

void EventTrackingHelper::TrackPuchaseEvent(float revenue, const std::string& currency,
                                            const std::string& skuId, const std::string& skuName) {
    FacebookEventHelper::TrackPurchaseEvent(revenue, currency, skuId, skuName);
}
