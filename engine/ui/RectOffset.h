/*
 * Holds whole-number insets for the four sides and sums them per axis; LayoutGroup adds those sums
 * to the space its children need.
 */
#pragma once
// Padding inside a rect, in canvas units.
#include "engine/resources/FieldVisitor.h"

namespace engine {

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
    void Fields(FieldVisitor& f) {
        f.Field("left", left);
        f.Field("right", right);
        f.Field("top", top);
        f.Field("bottom", bottom);
    }
};

}  // namespace engine
