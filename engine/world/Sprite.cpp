/*
 * Builds a sprite from part of a texture, after checking that the part lies inside it; bad input
 * is logged and gives null.
 */
#include "engine/world/Sprite.h"

#include "engine/core/Debug.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 normalizedPivot,
                                       float pixelsPerUnit, Vector4 border) {
    if (!texture) {
        Debug::LogError("Sprite::Create: no texture");
        return nullptr;
    }
    // The small tolerance lets through far edges that float rounding pushed just past the texture.
    if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 ||
        rect.XMax() > texture->Width() + 0.001f || rect.YMax() > texture->Height() + 0.001f) {
        Debug::LogError("Sprite::Create: the rectangle lies outside the texture " + texture->name);
        return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    s->name = texture->name;
    s->texture = std::move(texture);
    s->rect = rect;
    // A 64 x 32 rectangle with pivot (0.5, 0) stores (32, 0).
    s->pivot = {normalizedPivot.x * rect.width, normalizedPivot.y * rect.height};
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    s->border = border;
    return s;
}

}  // namespace engine
