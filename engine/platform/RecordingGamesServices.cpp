/*
 * Counts sign-in and leaderboard requests and answers each sign-in through a callback queued for
 * the next frame.
 */
#include "engine/platform/RecordingGamesServices.h"

#include "engine/core/Debug.h"
#include "engine/platform/NativeReplies.h"

namespace engine {

void RecordingGamesServices::Authenticate(std::function<void(bool, const std::string&)> onAnswer) {
    ++authenticateCalls;
    Debug::Log("Games services: sign-in requested");
    // The queued callback may outlive this object. The weak pointer expires with it, so the
    // callback returns before touching members and the answer is never called.
    std::weak_ptr<bool> alive = alive_;
    NativeReplies::AfterFrames(1, [this, alive, answer = std::move(onAnswer)] {
        if (alive.expired()) return;
        authenticated_ = signInSucceeds;
        if (answer) answer(authenticated_, authenticated_ ? "signed in" : "sign-in failed");
    });
}

void RecordingGamesServices::ShowLeaderboardUI() {
    ++leaderboardShows;
    Debug::Log("Games services: leaderboard shown");
}

}  // namespace engine
