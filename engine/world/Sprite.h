#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/world/Texture2D.h"

namespace engine {

// A rectangle of a texture with a pivot, drawn at a number of pixels per world unit.
class Sprite {
public:
    std::string name;
    std::shared_ptr<Texture2D> texture;
    Rect rect;      // in texture pixels
    Vector2 pivot;  // in pixels from the rect's bottom left, as the engine reports it
    float pixelsPerUnit = 100;
    Vector4 border;  // left, bottom, right, top (nine-slicing)

    // pivot is normalised (0..1) here, as the engine's factory takes it.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                          Vector2 normalizedPivot = {0.5f, 0.5f}, float pixelsPerUnit = 100,
                                          Vector4 border = {});
    // The size in world units.
    Vector2 WorldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};

}  // namespace engine
