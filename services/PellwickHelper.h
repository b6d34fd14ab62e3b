#pragma once
// The client of the maker's own event-tracking service. Every event is one small JSON document, signed
// with an MD5 digest over the document and the app key, sent by one HTTP POST to "/track.do" on the
// tracking host (a setting, PellwickSetting). Events that arrive before the client's start are held
// and sent oldest first when it starts; without network (or without a tracking host) they wait in the
// offline log. The client also sends the first-run events, records sessions (resume, pause, midnight)
// and runs the boot's last steps. One instance lives on the persistent object "__Pellwick__Helper__".
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "engine/routine/Routine.h"
#include "services/EventParams.h"
#include "services/PellwickValue.h"

class PellwickHelper : public engine::MonoBehaviour {
public:
    // Why an advert failed; its name is sent.
    enum class ADS_FAILED {
        None = 0,
        NetworkNotReachable = 1,
        NotReady = 2,
        UserCancel = 3,
        Timeout = 4,
        Cooldown = 5
    };
    static const char* AdsFailedName(ADS_FAILED failed);

    static constexpr const char* ObjectName = "__Pellwick__Helper__";
    static constexpr const char* YK_PATH = "/track.do";
    static constexpr const char* INSTALL_PATH = "/installs.do/corvane/";
    static constexpr const char* SESSION_INDEX_KEY = "SessionIndex";
    static constexpr const char* SESSION_OVER_KEY = "SessionOver";
    static constexpr int SESSION_INTERUPTION_THRESHOLD = 60;
    static constexpr const char* LEVEL_KEY = "YK_LEVEL";
    static constexpr const char* INSTALL_KEY = "_YK_INSTALL";
    static constexpr int MaxParamCount = 8;
    static constexpr int ConfVersion = 1260;

    static constexpr const char* YK_EVENT_INSTALL = "install";
    static constexpr const char* YK_EVENT_DEVICEINFO = "deviceinfo";
    static constexpr const char* YK_EVENT_LOGIN = "login";
    static constexpr const char* YK_EVENT_BACKGROUND = "background";
    static constexpr const char* YK_EVENT_SESSION = "sessionRecord";
    static constexpr const char* YK_EVENT_LEVELSTART = "levelStart";
    static constexpr const char* YK_EVENT_LEVELEND = "levelEnd";
    static constexpr const char* YK_EVENT_CHOOSESTART = "chooseStart";
    static constexpr const char* YK_EVENT_CHOOSEEND = "chooseEnd";
    static constexpr const char* YK_EVENT_DAILYREWARD = "dailyReward";
    static constexpr const char* YK_EVENT_GDPR = "gdpr";
    static constexpr const char* YK_EVENT_IAP = "iap";
    static constexpr const char* YK_EVENT_PAY = "pay";
    static constexpr const char* YK_EVENT_SHOWCROSS = "showCross";
    static constexpr const char* YK_EVENT_GETSKIN = "getSkin";
    static constexpr const char* YK_EVENT_GETFURNITURE = "getFurniture";
    static constexpr const char* YK_EVENT_SAVEFURNITURE = "saveFurniture";
    static constexpr const char* YK_EVENT_BRANCH_POP = "premiumPopup";
    static constexpr const char* YK_EVENT_ADS = "ads";
    static constexpr const char* YK_EVENT_NEWOUTFIF = "newOutfif";
    static constexpr const char* YK_EVENT_Share = "share";
    static constexpr const char* YK_EVENT_PAYSANDBOX = "paysandbox";
    static constexpr const char* YK_EVENT_DAMN_IT = "damnit";
    static constexpr const char* YK_EVENT_NATIVE = "native";

    static inline std::string AppID;
    static inline std::string AppKey;  // signs the requests; never sent or logged
    static inline engine::Ref<PellwickHelper> Instance;
    static inline bool inited = false;
    static inline bool isGdprYKOpen = true;
    static inline std::vector<EventParams> list;  // held before the start, newest first

    int GetCount = 0;
    engine::Clock::TimePoint sessionStartTime = engine::Clock::Now();
    std::string remotVer;

    static void Init(const std::string& appId, const std::string& appKey);
    static void Track(const std::string& yk_event_name, const std::vector<PellwickValue>& param = {});
    static void TrackBranch(const std::string& yk_event_name, const std::vector<PellwickValue>& param = {});
    static void TrackADS(const std::string& eventName, int actionID, int originID, ADS_FAILED failed);
    static void TrackBranchADS(const std::string& eventName, int actionID, int originID, ADS_FAILED failed);
    static void TrackADS(int actionID, int originID, ADS_FAILED failed);

    // The tracking level, stored under "YK_LEVEL"; setting it flushes the store.
    static int Level();
    static void SetLevel(int level);

    static void ResetConversion(int ver, int interstitial_timer, int min_level_interstitial,
                                int sexual_level);
    static bool IsPellwickEnabled() { return true; }
    std::string getConfVersion() const { return remotVer; }
    static engine::Clock::TimePoint ConvertFromUnixTimestamp(int64_t timestamp);
    static int64_t ConvertToUnixTimestamp(engine::Clock::TimePoint date);
    // The two times fall on different local days.
    static bool CheckDateChange(engine::Clock::TimePoint time1, engine::Clock::TimePoint time2);

    // The tracking endpoint, or empty when no tracking host is set.
    static std::string YK_URL();
    // A value as it stands inside a JSON string; "+" is written as \u002b so that no body holds the
    // offline log's separator. Text that needs no escaping comes back unchanged.
    static std::string EscapeJsonValue(std::string_view text);
    // Pause before re-post number attempt (1, 2, ...): 2, 4, 8 ... unscaled seconds.
    static float ResendDelay(int attempt);
    // The local time zone as "UTC", "UTC+08:00", "UTC-03:30".
    static std::string TimeZoneName();

    void TrackYKEvent(const std::string& yk_event_name, const std::vector<PellwickValue>& param);
    void TrackBranchYKEvent(const std::string& yk_event_name, const std::vector<PellwickValue>& param);
    std::string ToJson(const std::string& action, const std::vector<PellwickValue>& param) const;
    std::string ToBranchJson(const std::string& action, const std::vector<PellwickValue>& param) const;
    engine::HeaderMap ToHeader(const std::string& json) const;
    // attempt > 0: a re-post, made after its pause.
    engine::Routine Post(std::string url, std::vector<uint8_t> data, engine::HeaderMap header,
                         int attempt = 0);
    engine::Routine Get(std::string url, engine::HeaderMap header);
    void DoInit();
    void TrackDeviceInfo();
    void TrackDomesticActiveUser();
    void UpdateSessionIndex();
    void TrackSessionRecord2();
    void OnTickBySecond();
    void ResendTrackYKEvent(const std::string& json);
    void ResendTrackYKEvent(const std::vector<uint8_t>& data, const engine::HeaderMap& header, int attempt);

    void Awake() override;
    void OnApplicationPause(bool paused) override;

    // A new engine run in the same process (tests) starts without client or queue.
    static void ResetStatics();

private:
    engine::Routine DelayInit();
    engine::Routine TickBySecond();
    // The level runner's side-story state.
    static bool IsInBranch();
    static int BodyLevel();
    static std::string NetworkKind();
    static std::vector<PellwickValue> AdsValues(int actionID, int originID, ADS_FAILED failed);
    std::vector<PellwickValue> BackgroundValues(bool branch) const;
    int64_t WholeSessionSeconds() const;
    void Send(const std::string& name, const std::string& body);
};
