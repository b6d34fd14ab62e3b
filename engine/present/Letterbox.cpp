/*
 * Places the game picture in a window and maps window points back into it; the two agree only when
 * WindowToScreen gets the box that Fit returned for the same game size.
 */
#include "engine/present/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

LetterboxRect Letterbox::Fit(int windowWidth, int windowHeight, int gameWidth, int gameHeight) {
    if (windowWidth <= 0 || windowHeight <= 0 || gameWidth <= 0 || gameHeight <= 0) return {};
    // Compare the aspects in integers, so that an exact fit leaves no one-pixel bar.
    LetterboxRect r;
    // A window no wider in proportion than the game fills its width, otherwise its height. A 1920
    // x 1080 window with a 1080 x 2340 game takes height 1080 and width 498, so x is 711.
    if (static_cast<long long>(windowWidth) * gameHeight <=
        static_cast<long long>(windowHeight) * gameWidth) {
        r.width = windowWidth;
        r.height = std::max(
            1, static_cast<int>(std::lround(static_cast<double>(windowWidth) * gameHeight / gameWidth)));
    } else {
        r.height = windowHeight;
        r.width = std::max(
            1, static_cast<int>(std::lround(static_cast<double>(windowHeight) * gameWidth / gameHeight)));
    }
    r.width = std::min(r.width, windowWidth);
    r.height = std::min(r.height, windowHeight);
    r.x = (windowWidth - r.width) / 2;
    r.y = (windowHeight - r.height) / 2;
    return r;
}

bool Letterbox::WindowToScreen(const LetterboxRect& box, Vector2 windowPoint, int gameWidth, int gameHeight,
                               Vector2& screenPoint) {
    if (box.width <= 0 || box.height <= 0) return false;
    float fx = (windowPoint.x - box.x) / box.width;
    float fy = (windowPoint.y - box.y) / box.height;
    // Both edges count as inside, so a result can equal gameWidth or gameHeight exactly.
    if (fx < 0 || fx > 1 || fy < 0 || fy > 1) return false;
    screenPoint = {fx * gameWidth, (1 - fy) * gameHeight};
    return true;
}

}  // namespace engine
