/*
 * Keeps app events and purchases in call order, counts Init and ActivateApp calls, and logs them
 * all. Events are recorded whether or not Init has completed.
 */
#include "engine/platform/RecordingSocialSdk.h"

#include <memory>

#include "engine/core/Debug.h"
#include "engine/platform/NativeReplies.h"

namespace engine {
namespace {
// Builds log text only: entries a=1 and b=2 give "{a=1, b=2}", and no entries give "{}".
std::string Describe(const SocialSdk::Parameters& parameters) {
    std::string out = "{";
    for (const auto& [key, value] : parameters) {
        if (out.size() > 1) out += ", ";
        out += key + "=" + value;
    }
    return out + "}";
}
}  // namespace

void RecordingSocialSdk::Init(std::function<void()> onInitComplete) {
    ++initCalls;
    Debug::Log("Social SDK: init");
    // Lets the queued callback notice that this object is gone before it uses any member.
    std::weak_ptr<bool> alive = alive_;
    NativeReplies::AfterFrames(1, [this, alive, done = std::move(onInitComplete)] {
        if (alive.expired()) return;
        // Set before the handler runs, so that the handler can already ask IsInitialized for the
        // outcome.
        initialized_ = initSucceeds;
        if (done) done();
    });
}

void RecordingSocialSdk::ActivateApp() {
    ++activations;
    Debug::Log("Social SDK: app activated");
}

void RecordingSocialSdk::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                     const Parameters& parameters) {
    events.push_back({name, valueToSum, parameters});
    Debug::Log("Social SDK: event " + name + " " + Describe(parameters));
}

void RecordingSocialSdk::LogPurchase(float amount, const std::string& currency,
                                     const Parameters& parameters) {
    purchases.push_back({amount, currency, parameters});
    Debug::Log("Social SDK: purchase " + std::to_string(amount) + " " + currency + " " +
               Describe(parameters));
}

}  // namespace engine
