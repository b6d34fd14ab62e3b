#pragma once
// The sizes an object asks of a layout, read from its layout elements: the highest priority wins, and
// among equal priorities the largest value. Texts and images count as elements of priority 0 (their
// preferred size is the text's or the sprite's).
#include "engine/ui/RectTransform.h"

namespace engine {

class LayoutUtility {
public:
    // axis 0 is horizontal, 1 vertical.
    static float GetMinSize(const RectTransform* rect, int axis);
    // Never less than the min size.
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);

    static float GetMinWidth(const RectTransform* rect) { return GetMinSize(rect, 0); }
    static float GetPreferredWidth(const RectTransform* rect) { return GetPreferredSize(rect, 0); }
    static float GetFlexibleWidth(const RectTransform* rect) { return GetFlexibleSize(rect, 0); }
    static float GetMinHeight(const RectTransform* rect) { return GetMinSize(rect, 1); }
    static float GetPreferredHeight(const RectTransform* rect) { return GetPreferredSize(rect, 1); }
    static float GetFlexibleHeight(const RectTransform* rect) { return GetFlexibleSize(rect, 1); }

    // Whether a child is left out of its parent's layout (an enabled layout element says so).
    static bool IgnoresLayout(const RectTransform* rect);
};

}  // namespace engine
