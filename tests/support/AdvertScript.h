#pragma once
// Adverts on the scripted native side, and what the game shows and reports of them. This header uses
// the game's own headers: include it only from test executables that link the game libraries.
#include <string>
#include <vector>

#include "MiniFramework/MessageBox.h"
#include "engine/core/GameObject.h"
#include "engine/platform/ScriptedNativeLibrary.h"
#include "native/NativeAction.h"
#include "services/PellwickHelper.h"

namespace adverttest {

// The native side's answer to "is a video ready" and, for the show, one native reply a frame with each
// of these actions in turn.
inline void ScriptVideo(engine::ScriptedNativeLibrary& native, const std::vector<int>& replies,
                        bool ready = true) {
    native.SetAnswer(ARDEO::IS_REWARDED_VIDEO_READY, ready ? "1" : "0");
    std::vector<engine::ScriptedNativeLibrary::Reply> script;
    for (int action : replies) script.push_back({0, "net", action, 1});
    native.SetReplies(ARDEO::SHOW_REWARDED_VIDEO, script);
}

// The same for an interstitial, which is ready.
inline void ScriptInterstitial(engine::ScriptedNativeLibrary& native, const std::vector<int>& replies) {
    native.SetAnswer(ARDEO::IS_INTERSTITIAL_READY, "1");
    std::vector<engine::ScriptedNativeLibrary::Reply> script;
    for (int action : replies) script.push_back({0, "net", action, 1});
    native.SetReplies(ARDEO::SHOW_INTERSTITIAL, script);
}

// Advert events held by a tracking client that has not started, in the order sent, as
// "name action placement reason": interstitials and rewarded videos, and banners when asked for.
inline std::vector<std::string> AdEvents(bool withBanners = false) {
    std::vector<std::string> out;
    for (auto it = PellwickHelper::list.rbegin(); it != PellwickHelper::list.rend(); ++it) {
        const bool advert =
            it->key == "interstitial" || it->key == "rewardedVideo" || (withBanners && it->key == "banner");
        if (!advert) continue;
        out.push_back(it->key + " " + it->param[0].Text() + " " + it->param[1].Text() + " " +
                      it->param[2].Text());
    }
    return out;
}

// The messages of the toasts on screen.
inline std::vector<std::string> Toasts() {
    std::vector<std::string> out;
    for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag("MessageBox"))
        if (auto* box = go->GetComponent<MessageBox>()) out.push_back(box->message);
    return out;
}

}  // namespace adverttest
