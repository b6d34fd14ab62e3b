/*
 * Builds analytics events as JSON bodies, signs them and posts them, handing those that cannot go
 * out to YKBrokenNetworkLog for a later resend. Init sets the id and key used in bodies and
 * signatures and creates the object whose Awake begins the delayed start-up. Until DoInit sets
 * inited, events wait in list; afterwards they pass through ToJson and Send to the Post coroutine.
 * Pause, resume and a one-second tick around local midnight produce the login, background and
 * session events, which share sessionStartTime and a session index kept in PlayerPrefs.
 */
#include "services/PellwickHelper.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "MiniFramework/API.h"
#include "MiniFramework/ActionMap.h"
#include "MiniFramework/MsgHandle.h"
#include "base/CryptUtils.h"
#include "data/Common.h"
#include "data/CooldownManager.h"
#include "data/Define.h"
#include "data/UserData.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/data/NumberText.h"
#include "engine/data/Uri.h"
#include "engine/net/Network.h"
#include "engine/net/WebRequestAsyncOperation.h"
#include "engine/prefs/PlayerPrefs.h"
#include "native/ZRNative.h"
#include "services/PellwickDeviceFacts.h"
#include "services/PellwickSetting.h"
#include "services/YKBrokenNetworkLog.h"

using engine::Debug;
using engine::PlayerPrefs;

namespace {

int MaxUnlockLevel() {
    return UserData::Single().MaxUnlockLevel();
}

std::string Lower(std::string text) {
    // The parameter is an unsigned char because tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string Sign(const std::string& text) {
    // The key is appended to the text before hashing and the digest is put in lower case. AppKey
    // must therefore be set before anything is signed.
    return Lower(CryptUtils::Md5(text + PellwickHelper::AppKey));
}

std::string WithoutTrailingSlash(std::string host) {
    while (!host.empty() && host.back() == '/') host.pop_back();
    // A host made of slashes alone ends up empty, which the callers read as no host being set.
    return host;
}

}  // namespace

const char* PellwickHelper::AdsFailedName(ADS_FAILED failed) {
    switch (failed) {
        case ADS_FAILED::None:
            return "None";
        case ADS_FAILED::NetworkNotReachable:
            return "NetworkNotReachable";
        case ADS_FAILED::NotReady:
            return "NotReady";
        case ADS_FAILED::UserCancel:
            return "UserCancel";
        case ADS_FAILED::Timeout:
            return "Timeout";
        case ADS_FAILED::Cooldown:
            return "Cooldown";
    }
    // Reached for a number outside the enum, so the caller still gets a valid string rather than
    // null.
    return "";
}

void PellwickHelper::Init(const std::string& appId, const std::string& appKey) {
    // Both are set before the object is created, so they are in place when its start-up sends
    // events. A repeated Init replaces them and sets up the log again but keeps the existing
    // object.
    AppID = appId;
    AppKey = appKey;
    if (!Instance) {
        engine::GameObject* go = engine::GameObject::New(ObjectName);
        PellwickHelper* client = go->AddComponent<PellwickHelper>();
        Instance = client;
        engine::Object::DontDestroyOnLoad(go);
    }
    // Without a tracking host the stored bodies stay where they are: handing them back would only store
    // them again.
    YKBrokenNetworkLog::ResendCallback resend;
    YKBrokenNetworkLog::ResendFailedCallback resendFailed;
    if (!YK_URL().empty()) {
        // The callbacks hold a Ref instead of a raw pointer: if the log calls them after the
        // client was destroyed, they do nothing.
        engine::Ref<PellwickHelper> client = Instance;
        resend = [client](const std::string& body) {
            if (PellwickHelper* c = client.Get()) c->ResendTrackYKEvent(body);
        };
        resendFailed = [client](const std::vector<uint8_t>& bytes, const engine::HeaderMap& headers,
                                int attempt) {
            if (PellwickHelper* c = client.Get()) c->ResendTrackYKEvent(bytes, headers, attempt);
        };
    }
    YKBrokenNetworkLog::Init(Instance->transform(), std::move(resend), std::move(resendFailed));
}

void PellwickHelper::Awake() {
    if (!Instance) Instance = this;
    GetCount = 0;
    StartCoroutine(DelayInit());
}

engine::Routine PellwickHelper::DelayInit() {
    // GetCount runs from 0 to 3, so an SDK that never becomes ready costs at most four waits of
    // one second. DoInit runs in either case.
    while (!Common::IsMaxSDKInitialized() && GetCount <= 3) {
        co_await engine::WaitForSeconds{1.0f};
        ++GetCount;
    }
    DoInit();
}

void PellwickHelper::ResetConversion(int ver, int interstitial_timer, int min_level_interstitial,
                                     int sexual_level) {
    if (PellwickHelper* client = Instance.Get()) client->remotVer = std::to_string(ver);
    PlayerPrefs::SetString("rmtcfg_confversion", std::to_string(ver));
    UserData::interstitial_delay = interstitial_timer;
    PlayerPrefs::SetString("rmtcfg_interstitialTimer", std::to_string(interstitial_timer));
    // The field carries an offset of 1000 and the preference does not: a minimum level of 1 sets
    // level_adstart to 1001 and stores "1".
    UserData::level_adstart = min_level_interstitial + 1000;
    PlayerPrefs::SetString("rmtcfg_minLevelInterstitial", std::to_string(min_level_interstitial));
    UserData::SexualLevelTest = sexual_level;
    PlayerPrefs::SetString("rmtcfg_sexual_level", std::to_string(sexual_level));
    UserData::stamina_cooldown = 0;
    UserData::Single().ReviseData();
    MiniFramework::API::StartGame();
}

void PellwickHelper::DoInit() {
    // This also starts the game. Since inited is still false, an event tracked during the call is
    // held in list and goes out further down.
    ResetConversion(ConfVersion, 15, 1, 1);
    remotVer = std::to_string(ConfVersion);
    // Must be set before the install event below, which would otherwise be put in list and not
    // reach the log inside the batch.
    inited = true;
    if (PlayerPrefs::GetInt(INSTALL_KEY, 0) == 0) {
        {
            // The install date and the install event (waiting offline) are stored together with the mark
            // that says they were made: a kill or a full disk leaves all of them or none, and then the
            // next run makes them again.
            PlayerPrefs::Batch firstRun;
            // The level goes first because the install event's body reads it back through
            // BodyLevel.
            SetLevel(MaxUnlockLevel());
            UserData::SetInstallDate();
            ARDEO::ZRNative& native = ARDEO::ZRNative::Instance();
            TrackYKEvent(YK_EVENT_INSTALL, {native.GetVindralBIStyleDeviceType(),
                                            native.GetDeviceOSFullname(), 0, TimeZoneName()});
            // An install event that had to wait is held by the log, so the log is written while
            // the batch is still open and shares its fate with the mark.
            YKBrokenNetworkLog::Save();
            PlayerPrefs::SetInt(INSTALL_KEY, 1);
        }
        PlayerPrefs::Save();
        TrackDeviceInfo();
        TrackDomesticActiveUser();
    }
    UserData::Single().ReviseData();
    // New events are inserted at the front, so taking from the back restores their order: A then B
    // is held as B, A and sent as A, B. The bodies are built here, so level and time are those of
    // this moment, not of the original call.
    while (!list.empty()) {
        EventParams held = std::move(list.back());
        list.pop_back();
        TrackYKEvent(held.key, held.param);
    }
    // LoadView finishes on this message. It is sent after inited is set, so a listener that tracks
    // an event gets it sent directly instead of held.
    MiniFramework::MsgHandle::Instance().Dispatcher(Define::Msg::ABTest_Init);
    ARDEO::ZRNative::Instance().StartBanner();
    StartCoroutine(TickBySecond());
}

engine::Routine PellwickHelper::TickBySecond() {
    while (true) {
        co_await engine::WaitForSeconds{1.0f};
        OnTickBySecond();
    }
}

int PellwickHelper::Level() {
    return PlayerPrefs::GetInt(LEVEL_KEY, 0);
}

void PellwickHelper::SetLevel(int level) {
    PlayerPrefs::SetInt(LEVEL_KEY, level);
    // Saved at once, so the level survives if the process is killed while in the background.
    PlayerPrefs::Save();
}

bool PellwickHelper::IsInBranch() {
    return ActionMap::IsInBranch;
}

int PellwickHelper::BodyLevel() {
    // During a side story the body carries that story's level id in place of the stored main
    // level.
    if (IsInBranch()) return ActionMap::BranchLevelId;
    return Level();
}

namespace {
// The client an event may go to: none (with a warning) before the client exists or with too many values.
PellwickHelper* ClientFor(const std::vector<PellwickValue>& param) {
    PellwickHelper* client = PellwickHelper::Instance.Get();
    if (!client) {
        Debug::LogWarning(
            "未正确初始化[PellwickHelper],请在游戏启动调用PellwickHelper.Init!此次操作将不做统计!");
        return nullptr;
    }
    // An event with too many values is dropped whole rather than cut short, so no partial event is
    // sent.
    if (param.size() > PellwickHelper::MaxParamCount) {
        Debug::LogWarning("Pellwick 统计参数不能超过8个!此次操作将不做统计!");
        return nullptr;
    }
    return client;
}
}  // namespace

void PellwickHelper::Track(const std::string& yk_event_name, const std::vector<PellwickValue>& param) {
    if (PellwickHelper* client = ClientFor(param)) client->TrackYKEvent(yk_event_name, param);
}

void PellwickHelper::TrackBranch(const std::string& yk_event_name, const std::vector<PellwickValue>& param) {
    if (PellwickHelper* client = ClientFor(param)) client->TrackBranchYKEvent(yk_event_name, param);
}

std::string PellwickHelper::NetworkKind() {
    ARDEO::ZRNative& native = ARDEO::ZRNative::Instance();
    // Wi-Fi is tested first because the general check can hold on Wi-Fi too and would then report
    // a carrier network.
    if (native.IsWifiNetworkAvailable()) return "ReachableViaLocalAreaNetwork";
    if (native.IsNetworkAvailable()) return "ReachableViaCarrierDataNetwork";
    return "NotReachable";
}

std::vector<PellwickValue> PellwickHelper::AdsValues(int actionID, int originID, ADS_FAILED failed) {
    // No failure is sent as an empty text rather than "None". Action 2 from origin 5 that timed
    // out on Wi-Fi gives 2, 5, "Timeout" and "ReachableViaLocalAreaNetwork".
    return {actionID, originID, failed == ADS_FAILED::None ? "" : AdsFailedName(failed), NetworkKind()};
}

void PellwickHelper::TrackADS(const std::string& eventName, int actionID, int originID, ADS_FAILED failed) {
    Track(eventName, AdsValues(actionID, originID, failed));
}

void PellwickHelper::TrackBranchADS(const std::string& eventName, int actionID, int originID,
                                    ADS_FAILED failed) {
    TrackBranch(eventName, AdsValues(actionID, originID, failed));
}

void PellwickHelper::TrackADS(int actionID, int originID, ADS_FAILED failed) {
    Track(YK_EVENT_ADS, AdsValues(actionID, originID, failed));
}

void PellwickHelper::TrackYKEvent(const std::string& yk_event_name, const std::vector<PellwickValue>& param) {
    // While this switch is off events are discarded, not held: opening it later does not bring
    // them back.
    if (!isGdprYKOpen) return;
    if (!inited) {
        Debug::Log("RemoteConfig - Event Before Initialization. Return.");
        list.insert(list.begin(), EventParams{yk_event_name, param});
        return;
    }
    Send(yk_event_name, ToJson(yk_event_name, param));
}

void PellwickHelper::TrackBranchYKEvent(const std::string& yk_event_name,
                                        const std::vector<PellwickValue>& param) {
    if (!isGdprYKOpen) return;
    if (!inited) {
        Debug::Log("RemoteConfig - Event Before Initialization. Return.");
        list.insert(list.begin(), EventParams{yk_event_name, param});
        return;
    }
    Send(yk_event_name, ToBranchJson(yk_event_name, param));
}

void PellwickHelper::Send(const std::string& name, const std::string& body) {
    std::string url = YK_URL();
    // Without a host or a connection the unsigned body is stored; ResendTrackYKEvent signs it when
    // it is sent later.
    if (url.empty() || engine::Network::InternetReachability() == engine::NetworkReachability::NotReachable) {
        YKBrokenNetworkLog::AddNewLog(body);
        return;
    }
    Debug::Log("TRACK-YK-EVENT:" + name + " " + body);
    // The bytes posted and the text signed come from the same string. Changing the body after
    // ToHeader would make the signature wrong.
    StartCoroutine(Post(url, std::vector<uint8_t>(body.begin(), body.end()), ToHeader(body)));
}

std::string PellwickHelper::EscapeJsonValue(std::string_view text) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Compared as unsigned, the bytes of UTF-8 text from 0x80 up do not count as control
        // characters and pass through unchanged.
        unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '+':
                out += "\\u002b";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += ch;
                }
        }
    }
    return out;
}

std::string PellwickHelper::ToJson(const std::string& action, const std::vector<PellwickValue>& param) const {
    int confVersion = 0;
    // A version text that is empty or not a number is sent as 0, which keeps the JSON field
    // numeric.
    if (!engine::NumberText::TryParseInt(remotVer, confVersion)) confVersion = 0;
    auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(engine::Clock::Now().time_since_epoch());
    // Rounds to the nearest second instead of cutting off: 1500 ms gives 2 and 1499 ms gives 1.
    int64_t time = static_cast<int64_t>(std::llround(static_cast<double>(millis.count()) / 1000.0));

    // The body is joined by hand, so each text passes through EscapeJsonValue. Level and
    // confVersion are written as bare numbers, while the time and the event's values are quoted.
    std::string json = "{\"app\":\"" + EscapeJsonValue(AppID) + "\",\"client\":\"Android\",\"uid\":\"" +
                       EscapeJsonValue(ARDEO::ZRNative::Instance().GetDeviceUID()) + "\",\"ver\":\"" +
                       EscapeJsonValue(engine::Application::Version()) +
                       "\",\"confVersion\":" + std::to_string(confVersion) +
                       ",\"fbid\":null,\"events\":[{\"action\":\"" + EscapeJsonValue(action) +
                       "\",\"level\":" + std::to_string(BodyLevel()) + ",\"time\":\"" + std::to_string(time) +
                       "\"";
    // Values are named by position starting at 1: "a" and "b" add "v1":"a" and "v2":"b".
    // Reordering a caller's list therefore changes what each field means.
    for (size_t i = 0; i < param.size(); ++i)
        json += ",\"v" + std::to_string(i + 1) + "\":\"" + EscapeJsonValue(param[i].Text()) + "\"";
    json += "}]}";
    return json;
}

// Side-story events carry a full body too, tagged with the side-story level.
std::string PellwickHelper::ToBranchJson(const std::string& action,
                                         const std::vector<PellwickValue>& param) const {
    return ToJson(action, param);
}

engine::HeaderMap PellwickHelper::ToHeader(const std::string& json) const {
    engine::HeaderMap header;
    header["Content-Type"] = "application/json";
    header["sign"] = Sign(json);
    return header;
}

float PellwickHelper::ResendDelay(int attempt) {
    // The wait doubles with each attempt: attempts 1, 2 and 3 wait 2, 4 and 8 seconds. Lower
    // numbers count as 1, so the exponent never goes below 0.
    return 2.0f * std::pow(2.0f, static_cast<float>(std::max(attempt, 1) - 1));
}

// The arguments are taken by value because the coroutine goes on after its caller has returned;
// references to the caller's temporaries would dangle at the first suspension.
engine::Routine PellwickHelper::Post(std::string url, std::vector<uint8_t> data, engine::HeaderMap header,
                                     int attempt) {
    if (attempt > 0) co_await engine::WaitForSecondsRealtime{ResendDelay(attempt)};
    auto request = engine::WebRequest::Post(url, data, "application/json");
    for (const auto& [name, value] : header) request->SetRequestHeader(name, value);
    auto operation = request->SendWebRequest();
    co_await operation;
    if (request->Result() != engine::WebRequestResult::Success) {
        std::string error = request->Error();
        Debug::LogWarning("YK error is :" + error);
        // Bytes, headers and attempt number are stored together, so the log can hand them back to
        // the second ResendTrackYKEvent, which posts them with the delay for the attempt it is
        // given.
        YKBrokenNetworkLog::AddNewLog(error, data, header, attempt);
    } else {
        Debug::Log("YK request successed");
    }
}

engine::Routine PellwickHelper::Get(std::string url, engine::HeaderMap header) {
    auto request = engine::WebRequest::Get(url);
    for (const auto& [name, value] : header) request->SetRequestHeader(name, value);
    auto operation = request->SendWebRequest();
    co_await operation;
    // A failed GET is just logged; unlike Post, nothing is stored for a resend.
    if (request->Result() != engine::WebRequestResult::Success)
        Debug::LogWarning("YK Get Method Error is " + request->Error());
    else
        Debug::Log("YK Get Method succeeds.");
}

void PellwickHelper::ResendTrackYKEvent(const std::string& json) {
    Debug::Log("RESEND-TRACK-YK-EVENT:" + json);
    std::string url = YK_URL();
    if (url.empty()) {
        YKBrokenNetworkLog::AddNewLog(json);
        return;
    }
    // The headers are made anew, so a stored body is signed with the current AppKey.
    StartCoroutine(Post(url, std::vector<uint8_t>(json.begin(), json.end()), ToHeader(json)));
}

void PellwickHelper::ResendTrackYKEvent(const std::vector<uint8_t>& data, const engine::HeaderMap& header,
                                        int attempt) {
    Debug::Log("RESENDFAILED-TRACK-YK-EVENT:" + std::string(data.begin(), data.end()));
    std::string url = YK_URL();
    if (url.empty()) {
        // Without a host the request falls back to a plain body: headers and attempt number are
        // dropped, and the body is signed afresh when it is next sent.
        YKBrokenNetworkLog::AddNewLog(std::string(data.begin(), data.end()));
        return;
    }
    // The stored headers are reused with their signature, which still fits because the bytes are
    // unchanged.
    StartCoroutine(Post(url, data, header, attempt));
}

std::string PellwickHelper::YK_URL() {
    std::string host = WithoutTrailingSlash(PellwickSetting::Instance()->trackingHost);
    // An empty result is the signal for no host; Send and the resend methods test for it before
    // posting.
    return host.empty() ? std::string() : host + YK_PATH;
}

std::string PellwickHelper::TimeZoneName() {
    int64_t offset = engine::Clock::LocalOffsetSeconds();
    if (offset == 0) return "UTC";
    // The minutes are taken without sign and the sign is added at the end. An offset of 19800 s is
    // 330 minutes, giving "UTC+05:30"; -12600 s gives "UTC-03:30".
    int64_t minutes = std::llabs(offset) / 60;
    std::string hours = engine::NumberText::ToString(minutes / 60, "00");
    std::string rest = engine::NumberText::ToString(minutes % 60, "00");
    return std::string("UTC") + (offset < 0 ? "-" : "+") + hours + ":" + rest;
}

void PellwickHelper::TrackDeviceInfo() {
    std::vector<PellwickValue> values;
    for (std::string& value : PellwickDeviceFacts::FromEngine().Values())
        values.emplace_back(std::move(value));
    TrackYKEvent(YK_EVENT_DEVICEINFO, values);
}

void PellwickHelper::TrackDomesticActiveUser() {
    ARDEO::ZRNative& native = ARDEO::ZRNative::Instance();
    std::string osVersion = native.GetDeviceOSFullname();
    const std::string android = "Android ";
    // Removes each occurrence of the prefix, so "Android 13" is sent as "13". A name without it
    // stays as it is.
    for (size_t at; (at = osVersion.find(android)) != std::string::npos;) osVersion.erase(at, android.size());
    using engine::Uri;
    std::string pathAndQuery = std::string(INSTALL_PATH) + Uri::EscapeDataString(AppID) +
                               "?id=" + Uri::EscapeDataString(native.GetDeviceUID()) +
                               "&network=" + Uri::EscapeDataString(native.GetChannelName()) + "&country=CN" +
                               "&deviceName=" + Uri::EscapeDataString(native.GetVindralBIStyleDeviceType()) +
                               "&osName=android" + "&osVersion=" + Uri::EscapeDataString(osVersion);
    std::string host = WithoutTrailingSlash(PellwickSetting::Instance()->domesticInstallHost);
    if (host.empty()) {
        Debug::LogWarning("No domestic install host is set; the install request is not sent");
        return;
    }
    std::string url = host + pathAndQuery;
    Debug::Log("Domestic Install Request URL : " + url);
    engine::HeaderMap header;
    // The signature covers the path and query without the host, in their escaped form. The same
    // string must be used for the URL and the signature.
    header["sign"] = Sign(pathAndQuery);
    StartCoroutine(Get(url, header));
}

int64_t PellwickHelper::WholeSessionSeconds() const {
    // The cast drops the fraction, so 59.9 s counts as 59.
    return std::chrono::duration_cast<std::chrono::seconds>(engine::Clock::Now() - sessionStartTime).count();
}

std::vector<PellwickValue> PellwickHelper::BackgroundValues(bool branch) const {
    double seconds = std::chrono::duration<double>(engine::Clock::Now() - sessionStartTime).count();
    std::vector<PellwickValue> values{seconds, UserData::Single().afterBackgroundGameCnt};
    // The stamina count is an optional third value: it is added outside a side story and while
    // stamina_cooldown is 1, so other background events carry two values.
    if (!branch && UserData::stamina_cooldown == 1) values.emplace_back(CooldownManager::CurrentStaminaCount);
    return values;
}

void PellwickHelper::OnApplicationPause(bool paused) {
    UserData::Single().OnApplicationPause(paused);
    // Refreshed before any event is tracked, because event bodies outside a side story read the
    // stored level.
    SetLevel(MaxUnlockLevel());
    if (!paused) {
        if (IsInBranch())
            TrackBranchYKEvent(YK_EVENT_LOGIN, {});
        else
            TrackYKEvent(YK_EVENT_LOGIN, {});
        // The new start has to be set before UpdateSessionIndex, which compares it with the stored
        // end of the last session.
        sessionStartTime = engine::Clock::Now();
        UpdateSessionIndex();
        return;
    }
    bool branch = IsInBranch();
    if (branch)
        TrackBranchYKEvent(YK_EVENT_BACKGROUND, BackgroundValues(true));
    else
        TrackYKEvent(YK_EVENT_BACKGROUND, BackgroundValues(false));
    // Cleared after the background event has read it, so the next one counts from zero.
    UserData::Single().afterBackgroundGameCnt = 0;
    TrackSessionRecord2();
}

void PellwickHelper::UpdateSessionIndex() {
    std::string stored = PlayerPrefs::GetString(SESSION_OVER_KEY, "0");
    int64_t over = 0;
    if (!engine::NumberText::TryParseInt64(stored, over)) {
        Debug::LogWarning("The stored session end \"" + stored + "\" is not a number; a new session begins");
        over = 0;
    }
    int64_t start = ConvertToUnixTimestamp(sessionStartTime);
    // A pause up to the threshold continues the old session and keeps its index. A start earlier
    // than the stored end, as after the clock was set back, counts as a new session.
    if (start < over || start - over > SESSION_INTERUPTION_THRESHOLD) {
        PlayerPrefs::SetInt(SESSION_INDEX_KEY, PlayerPrefs::GetInt(SESSION_INDEX_KEY, 0) + 1);
        PlayerPrefs::Save();
    }
}

void PellwickHelper::TrackSessionRecord2() {
    // The end is stored even when the session is too short to be reported, since the next resume
    // measures its gap from here.
    PlayerPrefs::SetString(SESSION_OVER_KEY, std::to_string(engine::Clock::UnixSeconds()));
    int64_t seconds = WholeSessionSeconds();
    if (seconds >= 1) {
        SetLevel(MaxUnlockLevel());
        TrackYKEvent(YK_EVENT_SESSION, {seconds, PlayerPrefs::GetInt(SESSION_INDEX_KEY, 0)});
    }
}

void PellwickHelper::OnTickBySecond() {
    int64_t timeOfDay = engine::Clock::LocalUnixSeconds() % 86400;
    // The remainder is negative for times before 1970: -1 becomes 86399, the last second of the
    // day.
    if (timeOfDay < 0) timeOfDay += 86400;
    // The day's last second reports the running session, and second 0 below opens a new one, so a
    // session played across midnight is split between the two days.
    if (timeOfDay == 86399) {
        SetLevel(MaxUnlockLevel());
        std::vector<PellwickValue> session{WholeSessionSeconds(), PlayerPrefs::GetInt(SESSION_INDEX_KEY, 0)};
        if (IsInBranch()) {
            TrackBranchYKEvent(YK_EVENT_BACKGROUND, BackgroundValues(true));
            TrackBranchYKEvent(YK_EVENT_SESSION, session);
        } else {
            TrackYKEvent(YK_EVENT_BACKGROUND, BackgroundValues(false));
            TrackYKEvent(YK_EVENT_SESSION, session);
        }
    } else if (timeOfDay == 0) {
        SetLevel(MaxUnlockLevel());
        if (IsInBranch())
            TrackBranchYKEvent(YK_EVENT_LOGIN, {});
        else
            TrackYKEvent(YK_EVENT_LOGIN, {});
        sessionStartTime = engine::Clock::Now();
        // Midnight raises the index without the gap test of UpdateSessionIndex, because the split
        // begins a new session by itself.
        PlayerPrefs::SetInt(SESSION_INDEX_KEY, PlayerPrefs::GetInt(SESSION_INDEX_KEY, 0) + 1);
        PlayerPrefs::Save();
    }
}

engine::Clock::TimePoint PellwickHelper::ConvertFromUnixTimestamp(int64_t timestamp) {
    return engine::Clock::TimePoint(std::chrono::seconds(timestamp));
}

int64_t PellwickHelper::ConvertToUnixTimestamp(engine::Clock::TimePoint date) {
    // floor rounds down before 1970 as well: half a second before the epoch gives -1, where a
    // plain cast would give 0.
    return std::chrono::floor<std::chrono::seconds>(date.time_since_epoch()).count();
}

bool PellwickHelper::CheckDateChange(engine::Clock::TimePoint time1, engine::Clock::TimePoint time2) {
    auto localDay = [](engine::Clock::TimePoint t) {
        // The local offset is added before cutting to days. At UTC+8, 15:59 and 16:00 UTC are
        // 23:59 and 00:00 local and count as different days. Both times use the offset in force
        // now.
        auto local = t + std::chrono::seconds(engine::Clock::LocalOffsetSeconds());
        return std::chrono::floor<std::chrono::days>(local);
    };
    return localDay(time1) != localDay(time2);
}

void PellwickHelper::ResetStatics() {
    AppID.clear();
    AppKey.clear();
    // Drops the reference without destroying the object, so a following Init creates a new client.
    Instance.Reset();
    inited = false;
    isGdprYKOpen = true;
    list.clear();
}
