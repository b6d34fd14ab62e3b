#pragma once
// The play scene's start component; for now only the consent reminder's flag lives here.
class GameLoad {
public:
    GameLoad() = delete;

    // The consent reminder window is open: set when the game starts it, cleared when it goes.
    static inline bool isSHowGdprTip = false;
};
