/*
 * Keeps SDL copies of engine pictures for drawing and converts pixels only when something changed.
 * Get looks up an entry by texture address and grey flag, returns its SDL texture while owner and
 * revision still match, and otherwise flips the rows, greys them if asked and uploads. Bind must
 * supply a renderer first; Sweep and Clear destroy SDL textures, so pointers got earlier may
 * dangle afterwards. entries_ and stamps_ must change together.
 */
#include "engine/present/TextureCache.h"

#include <cstring>

#include "engine/core/Debug.h"

namespace engine {
namespace {

const Texture2D* PixelsOf(const Texture* t) {
    if (auto* t2 = dynamic_cast<const Texture2D*>(t)) return t2;
    if (auto* rt = dynamic_cast<const RenderTexture*>(t)) return &rt->Pixels();
    return nullptr;
}

}  // namespace

// Forgets the pointers without destroying them, so the old renderer must already have been
// destroyed, which frees its textures.
void TextureCache::Bind(SDL_Renderer* renderer) {
    if (renderer == renderer_) return;
    if (renderer_) {
        entries_.clear();
        stamps_.clear();
    }
    renderer_ = renderer;
}

SDL_Texture* TextureCache::Get(const std::shared_ptr<Texture>& texture, bool grey) {
    if (!texture || !renderer_) return nullptr;
    const Texture2D* pixels = PixelsOf(texture.get());
    if (!pixels || pixels->Width() <= 0 || pixels->Height() <= 0) return nullptr;
    auto key = std::make_pair(static_cast<const Texture*>(texture.get()), grey);
    Entry& e = entries_[key];
    // A new texture at the address of a dead one must not inherit its picture.
    bool same = !e.owner.expired() && e.owner.lock() == texture;
    if (e.texture && same && e.revision == pixels->Revision()) return e.texture;
    int w = pixels->Width(), h = pixels->Height();
    if (e.texture) {
        int tw = 0, th = 0;
        SDL_QueryTexture(e.texture, nullptr, nullptr, &tw, &th);
        // An SDL texture cannot change size. The stamp goes too, since SDL may hand out the same
        // address again.
        if (tw != w || th != h) {
            stamps_.erase(e.texture);
            SDL_DestroyTexture(e.texture);
            e.texture = nullptr;
        }
    }
    if (!e.texture) {
        e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!e.texture) {
            Debug::LogError(std::string("TextureCache: cannot make a texture for ") + texture->name + ": " +
                            SDL_GetError());
            // This ends the life of e, and leaves no empty entry behind, so the next Get tries
            // again.
            entries_.erase(key);
            return nullptr;
        }
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    }
    SDL_SetTextureScaleMode(
        e.texture, texture->filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    // Engine rows run bottom up, SDL's top down.
    const auto& src = pixels->GetPixels32();
    std::vector<uint8_t> rows(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // With h = 3, output row 0 reads source row 2.
        const Color32* row = &src[static_cast<size_t>(h - 1 - y) * w];
        uint8_t* dst = &rows[static_cast<size_t>(y) * w * 4];
        for (int x = 0; x < w; ++x) {
            Color32 c = row[x];
            if (grey) {
                // The weights add up to 1000 and the 500 rounds: pure red gives (76245 + 500) /
                // 1000 = 76, and white stays 255.
                auto l = static_cast<uint8_t>((c.r * 299 + c.g * 587 + c.b * 114 + 500) / 1000);
                c.r = c.g = c.b = l;
            }
            dst[4 * x] = c.r;
            dst[4 * x + 1] = c.g;
            dst[4 * x + 2] = c.b;
            dst[4 * x + 3] = c.a;
        }
    }
    SDL_UpdateTexture(e.texture, nullptr, rows.data(), w * 4);
    // Counting starts at 1, which leaves 0 for unknown textures, and neither Bind nor Clear resets
    // it, so old stamps do not come back.
    e.stamp = ++uploads_;
    stamps_[e.texture] = e.stamp;
    e.owner = texture;
    e.revision = pixels->Revision();
    return e.texture;
}

void TextureCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            if (it->second.texture) {
                stamps_.erase(it->second.texture);
                SDL_DestroyTexture(it->second.texture);
            }
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::Clear() {
    for (auto& [key, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    entries_.clear();
    stamps_.clear();
}

uint64_t TextureCache::Stamp(SDL_Texture* texture) const {
    auto it = stamps_.find(texture);
    return it == stamps_.end() ? 0 : it->second;
}

}  // namespace engine
