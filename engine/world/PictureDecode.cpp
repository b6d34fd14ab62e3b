/*
 * Gathers the sprites an object tree can show and has each one's texture decode its waiting PNG
 * now. A sprite met twice costs little, because a texture with nothing pending returns at once.
 */
#include "engine/world/PictureDecode.h"

#include "engine/core/GameObject.h"
#include "engine/world/Animator.h"
#include "engine/world/Renderer.h"
#include "engine/world/Sprite.h"
#include "engine/world/Texture2D.h"

namespace engine {

namespace {
void DecodeSprite(const std::shared_ptr<Sprite>& sprite) {
    // Both the sprite and its texture may be null, as with a renderer that has no picture yet.
    if (sprite && sprite->texture) sprite->texture->Decode();
}
}  // namespace

void DecodePictures(GameObject* root) {
    if (!root) return;
    for (SpriteRenderer* r : root->GetComponentsInChildren<SpriteRenderer>(true)) DecodeSprite(r->sprite);
    for (Animator* a : root->GetComponentsInChildren<Animator>(true)) {
        const auto& controller = a->runtimeAnimatorController;
        if (!controller) continue;
        for (const AnimationClip& clip : controller->animationClips)
            for (const auto& sprite : controller->FrameSprites(clip)) DecodeSprite(sprite);
    }
}

}  // namespace engine
