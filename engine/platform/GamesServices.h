#pragma once
// The platform's games services: the local player's sign-in and the leaderboard screen.
#include <functional>
#include <string>

namespace engine {

class GamesServices {
public:
    virtual ~GamesServices() = default;

    // The answer (signed in or not, and the platform's message) comes on a later frame.
    virtual void Authenticate(std::function<void(bool success, const std::string& message)> onAnswer) = 0;
    virtual bool IsAuthenticated() = 0;
    virtual void ShowLeaderboardUI() = 0;
};

}  // namespace engine
