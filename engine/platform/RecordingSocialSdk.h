#pragma once
// A social SDK that keeps and logs what it is told. Init completes on the next frame, successfully
// unless initSucceeds was cleared.
#include <memory>
#include <vector>

#include "engine/platform/SocialSdk.h"

namespace engine {

class RecordingSocialSdk : public SocialSdk {
public:
    struct AppEvent {
        std::string name;
        std::optional<float> valueToSum;
        Parameters parameters;
    };
    struct Purchase {
        float amount = 0;
        std::string currency;
        Parameters parameters;
    };

    bool initSucceeds = true;
    int initCalls = 0;
    int activations = 0;
    std::vector<AppEvent> events;
    std::vector<Purchase> purchases;

    void Init(std::function<void()> onInitComplete) override;
    bool IsInitialized() override { return initialized_; }
    void ActivateApp() override;
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                     const Parameters& parameters) override;
    void LogPurchase(float amount, const std::string& currency, const Parameters& parameters) override;

private:
    bool initialized_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
