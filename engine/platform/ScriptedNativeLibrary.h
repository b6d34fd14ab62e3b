#pragma once
// The native library for tests: answers from a table per action code, plays reply scripts and records
// every call. Replies reach the root object on later frames, never inside the call.
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/NativeLibrary.h"

namespace engine {

class ScriptedNativeLibrary : public NativeLibrary {
public:
    enum class CallKind { Void = 0, Tagged = 1, ReturnString = 2 };
    struct Call {
        CallKind kind = CallKind::Void;
        int action = 0;
        int tag = 0;  // only for Tagged
        std::string param;
    };

    // A reply tag of kCallTag takes the tag of the call that started the script (0 for untagged calls).
    static constexpr int kCallTag = INT_MIN;
    struct Reply {
        int tag = 0;
        std::string payload;
        int action = 0;
        // Frames after the previous reply of the script (the first: after the call); at least 1.
        int delayFrames = 1;
    };

    void CallAction(int action, const std::string& param) override;
    void CallActionWithTag(int action, int tag, const std::string& param) override;
    std::string CallActionReturnString(int action, const std::string& param) override;

    // The answer to CallActionReturnString for the action; an action without one answers "".
    void SetAnswer(int action, const std::string& answer);
    // The replies a one-way request of the action sends, each time it is called; an empty script
    // removes it.
    void SetReplies(int action, std::vector<Reply> script);
    // Replies nobody asked for (a purchase delivered late, a mute request), starting now.
    void Play(const std::vector<Reply>& script);
    // A reply text exactly as given, malformed ones included.
    void PlayRaw(const std::string& text, int delayFrames = 1);

    const std::vector<Call>& Calls() const { return calls_; }
    std::vector<Call> CallsOf(int action) const;
    int CountOf(int action) const;
    // The param of the latest call of the action, or "" when there was none.
    std::string LastParam(int action) const;
    void ClearCalls() { calls_.clear(); }

private:
    void Run(const std::vector<Reply>& script, int callTag);

    std::map<int, std::string> answers_;
    std::map<int, std::vector<Reply>> scripts_;
    std::vector<Call> calls_;
};

}  // namespace engine
