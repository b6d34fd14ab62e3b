#pragma once
// The attribution helper: it waits for the native advert SDK like the social helper and holds the
// attribution tokens of the game's milestones. No app token is configured, so the attribution SDK is
// never started and the event operations deliver nothing. The first helper lives on
// "__ADJUST_EVENT_HELPER__".
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

class AdjustEventHelper : public engine::MonoBehaviour {
public:
    static constexpr const char* ObjectName = "__ADJUST_EVENT_HELPER__";

    static constexpr const char* PURCHASE_EVENT_TOKEN = "wumrez";
    static constexpr const char* ADJUST_ADS_SHOW_TIMES_INTER_5 = "qhvmax";
    static constexpr const char* ADJUST_ADS_SHOW_TIMES_INTER_10 = "wdkqpe";
    static constexpr const char* ADJUST_ADS_SHOW_TIMES_INTER_20 = "yvhqmz";
    static constexpr const char* ADJUST_ADS_SHOW_TIMES_INTER_25 = "kxwqjd";
    static constexpr const char* ADJUST_ADS_SHOW_TIMES_INTER_50 = "hzqvmw";
    static constexpr const char* ADJUST_ADS_SHOW_TIMES_REWARDED_5 = "vjqxkm";
    static constexpr const char* ADJUST_ADS_SHOW_TIMES_REWARDED_10 = "zqmwhx";
    static constexpr const char* ADJUST_ADS_SHOW_TIMES_REWARDED_20 = "xkvzqh";
    static constexpr const char* ADJUST_ADS_SHOW_TIMES_REWARDED_25 = "mjxqzw";
    static constexpr const char* ADJUST_ADS_SHOW_TIMES_REWARDED_50 = "qzkhvj";
    static constexpr const char* ADJUST_LEVEL_ACHIEVED_1 = "wkzqvx";
    static constexpr const char* ADJUST_LEVEL_ACHIEVED_5 = "hqxjzm";
    static constexpr const char* ADJUST_LEVEL_ACHIEVED_10 = "jvmqkx";
    static constexpr const char* ADJUST_LEVEL_ACHIEVED_15 = "zxhwqk";
    static constexpr const char* ADJUST_LEVEL_ACHIEVED_20 = "kmqzxj";
    static constexpr const char* ADJUST_LEVEL_ACHIEVED_25 = "xqvhjw";
    static constexpr const char* ADJUST_LEVEL_ACHIEVED_30 = "vzkmhq";
    static constexpr const char* ADJUST_LEVEL_ACHIEVED_50 = "qjwxzv";
    static constexpr const char* ADJUST_LEVEL_ACHIEVED_75 = "mhzkqx";
    static constexpr const char* ADJUST_LEVEL_ACHIEVED_100 = "wxjqhv";
    // Login-day milestones; nothing sends them.
    static constexpr const char* ADJUST_LOGIN_DAY_3 = "dqzkwm";
    static constexpr const char* ADJUST_LOGIN_DAY_7 = "hxmvqj";

    static inline engine::Ref<AdjustEventHelper> Instance;
    static inline std::string AppToken;

    bool Initialized = false;

    // The tokens are not kept: the SDK stays unstarted.
    static void Init(const std::string& iOSAppToken, const std::string& googlePlayAppToken);
    // Accept their arguments and send nothing.
    static void TrackAdjustEvent(const std::string& eventToken);
    static void TrackAdjustEvent(const std::string& eventToken, const std::vector<std::string>& paramList);
    static void TrackPurchaseEvent(double revenue, const std::string& currencyCode,
                                   const std::string& transactionId);

    void Awake() override;

    static void ResetStatics();

private:
    engine::Routine DoInit();
};
