#pragma once
// Fits the game screen (1080 x 2340 by default) into a window of another shape: scaled as large as it
// fits, kept in proportion and centred, with bars on the other two sides.
#include "engine/core/Math.h"

namespace engine {

struct LetterboxRect {
    int x = 0, y = 0, width = 0, height = 0;  // window pixels, origin at the top left
    bool operator==(const LetterboxRect&) const = default;
};

class Letterbox {
public:
    static constexpr int GameWidth = 1080;
    static constexpr int GameHeight = 2340;

    // Where the game screen goes in the window; empty when either size is not positive.
    static LetterboxRect Fit(int windowWidth, int windowHeight, int gameWidth = GameWidth,
                             int gameHeight = GameHeight);
    // The game screen point (origin at the bottom left) under a window point; false in the bars.
    static bool WindowToScreen(const LetterboxRect& box, Vector2 windowPoint, int gameWidth, int gameHeight,
                               Vector2& screenPoint);
};

}  // namespace engine
