#pragma once
// The social network's SDK for app events.
#include <functional>
#include <optional>
#include <string>

#include "engine/data/OrderedMap.h"

namespace engine {

class SocialSdk {
public:
    using Parameters = OrderedMap<std::string, std::string>;
    virtual ~SocialSdk() = default;

    // The completion handler runs on a later frame; IsInitialized tells whether it worked.
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual bool IsInitialized() = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                             const Parameters& parameters) = 0;
    virtual void LogPurchase(float amount, const std::string& currency, const Parameters& parameters) = 0;
};

}  // namespace engine
