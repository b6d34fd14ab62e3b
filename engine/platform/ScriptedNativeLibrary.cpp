/*
 * Records each request first, then looks up a text answer or runs the reply script stored for its
 * action code. A script is turned at once into delayed sends through NativeReplies, so replacing
 * or removing it later leaves replies already queued untouched. Requests with no script or answer
 * are recorded all the same.
 */
#include "engine/platform/ScriptedNativeLibrary.h"

#include "engine/platform/NativeReplies.h"

namespace engine {

void ScriptedNativeLibrary::CallAction(int action, const std::string& param) {
    calls_.push_back({CallKind::Void, action, 0, param});
    if (auto it = scripts_.find(action); it != scripts_.end()) Run(it->second, 0);
}

void ScriptedNativeLibrary::CallActionWithTag(int action, int tag, const std::string& param) {
    calls_.push_back({CallKind::Tagged, action, tag, param});
    if (auto it = scripts_.find(action); it != scripts_.end()) Run(it->second, tag);
}

std::string ScriptedNativeLibrary::CallActionReturnString(int action, const std::string& param) {
    calls_.push_back({CallKind::ReturnString, action, 0, param});
    // Uses find rather than the index operator, so asking does not add an empty answer to the
    // table.
    auto it = answers_.find(action);
    return it == answers_.end() ? std::string() : it->second;
}

void ScriptedNativeLibrary::SetAnswer(int action, const std::string& answer) {
    answers_[action] = answer;
}

void ScriptedNativeLibrary::SetReplies(int action, std::vector<Reply> script) {
    if (script.empty())
        scripts_.erase(action);
    else
        scripts_[action] = std::move(script);
}

void ScriptedNativeLibrary::Play(const std::vector<Reply>& script) {
    // No call started this script, so a reply tagged kCallTag goes out with tag 0.
    Run(script, 0);
}

void ScriptedNativeLibrary::PlayRaw(const std::string& text, int delayFrames) {
    NativeReplies::Send(text, delayFrames);
}

std::vector<ScriptedNativeLibrary::Call> ScriptedNativeLibrary::CallsOf(int action) const {
    std::vector<Call> out;
    for (const Call& c : calls_)
        if (c.action == action) out.push_back(c);
    return out;
}

int ScriptedNativeLibrary::CountOf(int action) const {
    int n = 0;
    for (const Call& c : calls_)
        if (c.action == action) ++n;
    return n;
}

std::string ScriptedNativeLibrary::LastParam(int action) const {
    // Walks from the newest call backwards, so the first match is the latest one.
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
        if (it->action == action) return it->param;
    return {};
}

void ScriptedNativeLibrary::Run(const std::vector<Reply>& script, int callTag) {
    int at = 0;
    for (const Reply& r : script) {
        // Delays add up, since Send counts from now and not from the previous reply: delays of 1,
        // 0 and 3 send at frames 1, 2 and 5, the 0 being raised to 1.
        at += r.delayFrames < 1 ? 1 : r.delayFrames;
        int tag = r.tag == kCallTag ? callTag : r.tag;
        NativeReplies::Send(NativeReplies::Join(tag, r.payload, r.action), at);
    }
}

}  // namespace engine
