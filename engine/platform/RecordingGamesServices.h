#pragma once
// Games services that keep and log what they are asked. Sign-in answers on the next frame, successfully
// unless signInSucceeds was cleared.
#include <memory>

#include "engine/platform/GamesServices.h"

namespace engine {

class RecordingGamesServices : public GamesServices {
public:
    bool signInSucceeds = true;
    int authenticateCalls = 0;
    int leaderboardShows = 0;

    void Authenticate(std::function<void(bool success, const std::string& message)> onAnswer) override;
    bool IsAuthenticated() override { return authenticated_; }
    void ShowLeaderboardUI() override;

private:
    bool authenticated_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
