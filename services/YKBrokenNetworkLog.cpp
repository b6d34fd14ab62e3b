/*
 * Queues unsent event bodies in one static list and drains it from Update. Init creates the object
 * whose engine callbacks drive the list, Start takes in the stored text, and pausing or destroying
 * writes it back. A body leaves the list before it is handed to Resend, so one that fails again
 * has to come back through AddNewLog.
 */
#include "services/YKBrokenNetworkLog.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/net/Network.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

bool IsOnline() {
    return engine::Network::InternetReachability() != engine::NetworkReachability::NotReachable;
}

}  // namespace

void YKBrokenNetworkLog::Init(engine::Transform* parent, ResendCallback resend,
                              ResendFailedCallback resendFailed) {
    if (IsInit) return;
    IsInit = true;
    Resend = std::move(resend);
    ResendFailed = std::move(resendFailed);
    engine::GameObject* go = engine::GameObject::New("YKBrokenNetworkLog");
    go->AddComponent<YKBrokenNetworkLog>();
    if (parent) go->transform()->SetParent(parent);
}

void YKBrokenNetworkLog::AddNewLog(const std::string& body) {
    while (jsonList.size() >= SaveMaxNum) jsonList.pop_front();
    jsonList.push_back(body);
    NeedToSave = true;
}

void YKBrokenNetworkLog::AddNewLog(const std::string& error, const std::vector<uint8_t>& bytes,
                                   const engine::HeaderMap& headers, int attempt) {
    if (error == DropError) return;
    // With ResendFailed set, attempts 0, 1 and 2 go back to it as re-posts 1, 2 and 3; a failure
    // with attempt 3 is the fourth failed post, and its body is kept.
    if (attempt >= MaxResendCount || !ResendFailed) {
        engine::Debug::LogWarning("Tracking event kept offline after " + std::to_string(attempt + 1) +
                                  " failed posts: " + error);
        AddNewLog(std::string(bytes.begin(), bytes.end()));
        HoldTime = ResendHoldTime;
        Save();
        return;
    }
    ResendFailed(bytes, headers, attempt + 1);
}

void YKBrokenNetworkLog::Load() {
    if (Loaded) return;
    Loaded = true;
    std::vector<std::string> stored = Split(engine::PlayerPrefs::GetString(YKKeyName, ""));
    // Stored bodies are older than any that arrived before this.
    jsonList.insert(jsonList.begin(), stored.begin(), stored.end());
    if (jsonList.size() <= SaveMaxNum) return;
    // With 1990 stored and 15 new bodies the list holds 2005, so the 5 at the front, the oldest,
    // go.
    const size_t dropped = jsonList.size() - SaveMaxNum;
    jsonList.erase(jsonList.begin(), jsonList.begin() + static_cast<std::ptrdiff_t>(dropped));
    engine::Debug::LogWarning("YKBrokenNetworkLog: the stored log holds more than " +
                              std::to_string(SaveMaxNum) + " events; the oldest " + std::to_string(dropped) +
                              " are dropped");
}

void YKBrokenNetworkLog::Save() {
    Load();
    NeedToSave = false;
    std::string stored;
    for (const std::string& body : jsonList) {
        stored += body;
        stored += Separator;
    }
    engine::PlayerPrefs::SetString(YKKeyName, stored);
    engine::PlayerPrefs::Save();
}

// "a+++b+++" gives a and b: Save ends each body with the separator, and the empty piece after the
// last one is skipped.
std::vector<std::string> YKBrokenNetworkLog::Split(const std::string& stored) {
    std::vector<std::string> bodies;
    const std::string_view sep(Separator);
    size_t from = 0;
    while (from <= stored.size()) {
        size_t at = stored.find(sep, from);
        size_t end = at == std::string::npos ? stored.size() : at;
        if (end > from) bodies.push_back(stored.substr(from, end - from));
        if (at == std::string::npos) break;
        from = at + sep.size();
    }
    return bodies;
}

void YKBrokenNetworkLog::ResetStatics() {
    IsInit = false;
    Loaded = false;
    NeedToSave = false;
    UpdateTime = 0.0f;
    HoldTime = 0.0f;
    jsonList.clear();
    Resend = nullptr;
    ResendFailed = nullptr;
}

void YKBrokenNetworkLog::Start() {
    Load();
}

void YKBrokenNetworkLog::Update() {
    float dt = engine::Time::UnscaledDeltaTime();
    bool online = IsOnline();
    if (!online) HoldTime = 0.0f;
    if (HoldTime > 0.0f) HoldTime = std::max(0.0f, HoldTime - dt);
    if (jsonList.empty()) return;
    if (online) {
        if (HoldTime > 0.0f || !Resend) return;
        size_t n = std::min(jsonList.size(), SendNumPer);
        // n is fixed before the loop, so bodies that Resend appends meanwhile wait for a later
        // frame. The emptiness test covers a list that shrinks during a call.
        for (size_t i = 0; i < n && !jsonList.empty(); ++i) {
            std::string body = std::move(jsonList.front());
            jsonList.pop_front();
            if (!body.empty()) Resend(body);
        }
        // Stores the shortened list at once, so that a restart does not send these bodies again.
        Save();
    } else if (NeedToSave) {
        // Offline, changes are gathered for SaveTimeGap seconds, so a burst of events costs one
        // write.
        UpdateTime += dt;
        if (UpdateTime >= SaveTimeGap) {
            UpdateTime = 0.0f;
            Save();
        }
    }
}

void YKBrokenNetworkLog::OnApplicationPause(bool paused) {
    if (paused) Save();
}

void YKBrokenNetworkLog::OnDestroy() {
    // Saving must precede the clear, or an empty list would overwrite the stored bodies. With
    // IsInit false again, Init can make a new object.
    Save();
    IsInit = false;
    Loaded = false;
    UpdateTime = 0.0f;
    HoldTime = 0.0f;
    jsonList.clear();
    Resend = nullptr;
    ResendFailed = nullptr;
}
