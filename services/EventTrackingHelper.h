#pragma once
// The game's one door to social app events, level achievements and purchases; everything goes on to the
// social helper.
#include <string>

#include "engine/data/OrderedMap.h"

class EventTrackingHelper {
public:
    EventTrackingHelper() = delete;

    static void TrackEvent(const std::string& eventName);
    static void TrackEvent(const std::string& eventName,
                           const engine::OrderedMap<std::string, std::string>& parameters);
    static void TrackLevelAchievedEvent(int level);
    static void TrackTutorialCompleteEvent(const std::string& tutorialId, const std::string& tutorialName);
    static void TrackPuchaseEvent(float revenue, const std::string& currency, const std::string& skuId,
                                  const std::string& skuName);
};
