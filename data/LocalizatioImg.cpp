/*
 * Gives an image the sprite of the same name from the persistent holder when the language is
 * Chinese, then sizes it to the sprite it shows. Awake finds the image on its own object and
 * passes it on with the build's language; without a live holder nothing happens, not even the
 * sizing.
 */
#include "data/LocalizatioImg.h"

#include "data/Define.h"
#include "data/Persistence.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

void LocalizatioImg::Localize(engine::Image* image, const std::string& nationa) {
    Persistence* persistence = Persistence::Ins.Get();
    if (!persistence) return;
    if (!image) {
        engine::Debug::LogError("LocalizatioImg: no image to localise");
        return;
    }
    // Only the exact code "chinese" swaps; "chinesetraditional" keeps its sprite and is still
    // sized.
    if (nationa == "chinese" && image->sprite) {
        for (const auto& sprite : persistence->img_zh) {
            if (sprite && sprite->name == image->sprite->name) {
                image->sprite = sprite;
                image->SetAllDirty();
                break;
            }
        }
    }
    image->SetNativeSize();
}

void LocalizatioImg::Awake() {
    auto* image = GetComponent<engine::Image>();
    // A missing image is logged only while the holder lives, as in Localize.
    if (!image && Persistence::Ins) {
        engine::Debug::LogError("LocalizatioImg on " + gameObject()->name + " has no image");
        return;
    }
    Localize(image, Define::Nationa());
}
