#pragma once
// The offline log of tracking events: bodies that could not be sent wait here, stored in the preference
// store under "YKJsonName" so that they survive a restart, and go back to the tracking client a few per
// frame once the device is online. It also judges a failed post: a request the service refused as
// malformed ("400 Bad Request") is dropped; any other failure is posted again after a growing pause, a
// few times, and then kept here like an offline event. All state is static: one log per run.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/net/WebRequest.h"

namespace engine {
class Transform;
}

class YKBrokenNetworkLog : public engine::MonoBehaviour {
public:
    using ResendCallback = std::function<void(const std::string& body)>;
    // attempt: the number of the re-post to make (1 for the first).
    using ResendFailedCallback =
        std::function<void(const std::vector<uint8_t>& bytes, const engine::HeaderMap& headers, int attempt)>;

    static constexpr float SaveTimeGap = 1.0f;
    static constexpr const char* YKKeyName = "YKJsonName";
    static constexpr size_t SaveMaxNum = 2000;
    static constexpr size_t SendNumPer = 5;
    static constexpr const char* Separator = "+++";
    static constexpr const char* DropError = "400 Bad Request";
    // Re-posts of one failing request before its body is kept here.
    static constexpr int MaxResendCount = 3;
    // Once a failing body was kept, the stored bodies wait this many unscaled seconds (or until the
    // device has been offline) before they go out again, so a failing service is not hammered.
    static constexpr float ResendHoldTime = 60.0f;

    static inline bool IsInit = false;
    static inline bool Loaded = false;  // the stored bodies are in jsonList
    static inline bool NeedToSave = false;
    static inline float UpdateTime = 0.0f;
    static inline float HoldTime = 0.0f;
    static inline std::deque<std::string> jsonList;
    static inline ResendCallback Resend;
    static inline ResendFailedCallback ResendFailed;

    // Only the first call of a run does anything: it keeps the callbacks and makes the log's object
    // under parent.
    static void Init(engine::Transform* parent, ResendCallback resend, ResendFailedCallback resendFailed);
    // A body that could not be sent; the oldest goes when 2000 are kept.
    static void AddNewLog(const std::string& body);
    // A failed post; attempt is how many re-posts of it were made already.
    static void AddNewLog(const std::string& error, const std::vector<uint8_t>& bytes,
                          const engine::HeaderMap& headers, int attempt = 0);
    // Stores the bodies kept, after taking in the stored ones if that was not done yet: a save before the
    // log's start must not write over bodies an earlier run stored.
    static void Save();
    // Takes in the stored bodies, before the ones that arrived since; of more than SaveMaxNum only the
    // newest are kept, as adding keeps them.
    static void Load();
    // The bodies of a stored text, empty pieces left out.
    static std::vector<std::string> Split(const std::string& stored);
    // A new engine run in the same process (tests) starts with an empty log.
    static void ResetStatics();

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;
};
