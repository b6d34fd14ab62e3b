#pragma once
// What a cross-promotion channel can show: a floating promotion and a feed list. Positions and sizes are
// in the units each operation states.
#include <string>

class CrossPromoInterface {
public:
    virtual ~CrossPromoInterface() = default;
    virtual bool IsReady() = 0;
    virtual void Show(float x, float y, float width, float height, float rotation) = 0;
    virtual void Hide() = 0;
    // x and y: fractions of the screen from the left and from the top; width and height in pixels.
    virtual void ShowFeedList(float x, float y, float width, float height,
                              const std::string& titleFontColor) = 0;
    virtual void HideFeedList() = 0;
};
