#include "engine/present/ScaledCopyCache.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "engine/core/Debug.h"
#include "engine/present/PixelBlend.h"

namespace engine {

size_t ScaledCopyCache::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.texture);
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.dw, k.dh, k.scaleMode})
        h ^= std::hash<int>()(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

void ScaledCopyCache::Bind(SDL_Renderer* renderer, const SurfaceBlend* surface) {
    if (renderer == renderer_ && surface == surface_) return;
    // The old renderer took its textures along; copies kept as pixels would not suit a new surface.
    if (renderer == renderer_) Clear();
    lru_.clear();
    entries_.clear();
    bytes_ = 0;
    renderer_ = renderer;
    surface_ = surface;
    active_ = false;
    SDL_RendererInfo info;
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0)
        active_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
}

bool ScaledCopyCache::Copy(SDL_Texture* texture, uint64_t stamp, const SDL_Rect& src, const SDL_Rect& dst) {
    if (!active_ || !texture || stamp == 0 || dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0)
        return false;
    // A 1:1 copy needs no stretch.
    if (src.w == dst.w && src.h == dst.h) return false;
    SDL_ScaleMode mode = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(texture, &mode);
    // A nearest stretch while blending samples apart from a stretch alone; those keep the usual way.
    if (mode == SDL_ScaleModeNearest) return false;
    // A scaled renderer would stretch again.
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    if (scaleX != 1 || scaleY != 1) return false;
    size_t bytes = static_cast<size_t>(dst.w) * static_cast<size_t>(dst.h) * 4;
    if (bytes > cap_) return false;
    if (CutByClip(dst)) return false;

    // The source's drawing state, as the caller set it for this copy.
    Uint8 mod[4] = {255, 255, 255, 255};
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(texture, &mod[0], &mod[1], &mod[2]);
    SDL_GetTextureAlphaMod(texture, &mod[3]);
    SDL_GetTextureBlendMode(texture, &blend);
    bool plain = mod[0] == 255 && mod[1] == 255 && mod[2] == 255 && mod[3] == 255;
    // Kept pixels go only into the surface, and only by the blends made here.
    if (surface_ &&
        (!surface_->Active() || !(blend == SDL_BLENDMODE_BLEND || (blend == SDL_BLENDMODE_NONE && plain))))
        return false;

    Key key{texture, src.x, src.y, src.w, src.h, dst.w, dst.h, static_cast<int>(mode)};
    auto found = entries_.find(key);
    if (found != entries_.end() && found->second->stamp != stamp) {
        Drop(found->second);
        found = entries_.end();
    }
    if (found != entries_.end()) {
        lru_.splice(lru_.begin(), lru_, found->second);
    } else {
        while (!lru_.empty() && bytes_ + bytes > cap_) Drop(std::prev(lru_.end()));
        Entry made{key, stamp, nullptr, {}, bytes, {}};
        if (!Make(texture, src, dst.w, dst.h, made)) return false;
        lru_.push_front(std::move(made));
        entries_[key] = lru_.begin();
        bytes_ += bytes;
        ++made_;
    }
    const Entry& entry = lru_.front();
    if (surface_) return DrawDirect(entry, dst, blend, mod);

    SDL_Texture* copy = entry.copy;
    SDL_SetTextureColorMod(copy, mod[0], mod[1], mod[2]);
    SDL_SetTextureAlphaMod(copy, mod[3]);
    SDL_SetTextureBlendMode(copy, blend);
    if (blend != SDL_BLENDMODE_BLEND || entry.pieces.empty())
        return SDL_RenderCopy(renderer_, copy, nullptr, &dst) == 0;
    // Blending leaves what is under a clear pixel as it was, and puts an opaque one in place as it is
    // when neither colour nor alpha changes it: those blocks are skipped or copied plainly.
    bool ok = true;
    for (const Piece& piece : entry.pieces) {
        if (piece.coverage == Coverage::Clear) continue;
        bool copyOnly = plain && piece.coverage == Coverage::Opaque;
        SDL_SetTextureBlendMode(copy, copyOnly ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_Rect to{dst.x + piece.rect.x, dst.y + piece.rect.y, piece.rect.w, piece.rect.h};
        ok = SDL_RenderCopy(renderer_, copy, &piece.rect, &to) == 0 && ok;
    }
    SDL_SetTextureBlendMode(copy, blend);
    return ok;
}

bool ScaledCopyCache::DrawDirect(const Entry& entry, const SDL_Rect& dst, SDL_BlendMode blend,
                                 const Uint8 mod[4]) {
    SDL_Rect placed, shown;
    if (!surface_->Cut(dst, placed, shown)) return true;

    const bool plain = mod[0] == 255 && mod[1] == 255 && mod[2] == 255 && mod[3] == 255;
    // No blend puts every pixel in place, clear ones too.
    if (blend == SDL_BLENDMODE_NONE) {
        for (int y = shown.y; y < shown.y + shown.h; ++y)
            std::memcpy(surface_->At(shown.x, y),
                        &entry.pixels[(static_cast<size_t>(y - placed.y) * dst.w + (shown.x - placed.x)) * 4],
                        static_cast<size_t>(shown.w) * 4);
        return true;
    }
    // Row by row through each band of blocks, so memory is read in order; clear blocks are skipped and
    // the blocks between them blended in one run (the blends take opaque pixels at a copy's speed).
    const std::vector<Piece>& pieces = entry.pieces;
    for (size_t band = 0; band < pieces.size();) {
        size_t end = band;
        while (end < pieces.size() && pieces[end].rect.y == pieces[band].rect.y) ++end;
        int top = std::max(shown.y, placed.y + pieces[band].rect.y);
        int bottom = std::min(shown.y + shown.h, placed.y + pieces[band].rect.y + pieces[band].rect.h);
        for (int y = top; y < bottom; ++y) {
            const Uint8* row = &entry.pixels[static_cast<size_t>(y - placed.y) * dst.w * 4];
            for (size_t i = band; i < end; ++i) {
                if (pieces[i].coverage == Coverage::Clear) continue;
                size_t last = i;
                while (last + 1 < end && pieces[last + 1].coverage != Coverage::Clear) ++last;
                int left = std::max(shown.x, placed.x + pieces[i].rect.x);
                int right = std::min(shown.x + shown.w, placed.x + pieces[last].rect.x + pieces[last].rect.w);
                if (left < right) {
                    const Uint8* from = row + static_cast<size_t>(left - placed.x) * 4;
                    size_t n = static_cast<size_t>(right - left);
                    if (plain)
                        blend::Over(from, surface_->At(left, y), n);
                    else
                        blend::OverModulated(from, surface_->At(left, y), n, mod);
                }
                i = last;
            }
        }
        band = end;
    }
    return true;
}

std::vector<ScaledCopyCache::Piece> ScaledCopyCache::Cover(const std::vector<Uint8>& px, int w, int h) {
    constexpr int kBlock = 32;
    std::vector<Piece> pieces;
    for (int by = 0; by < h; by += kBlock) {
        int bh = std::min(kBlock, h - by);
        for (int bx = 0; bx < w; bx += kBlock) {
            int bw = std::min(kBlock, w - bx);
            // Every pixel's bits and-ed and or-ed together, a row at a time (which vectorises): the
            // alpha byte of the one is 255 when all are opaque, of the other 0 when all are clear.
            constexpr int kAlphaShift = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 24 : 0;
            Uint32 all = 0xFFFFFFFFu, any = 0;
            bool clear = true, opaque = true;
            for (int y = by; y < by + bh && (clear || opaque); ++y) {
                const Uint8* row = &px[(static_cast<size_t>(y) * w + bx) * 4];
                for (int x = 0; x < bw; ++x) {
                    Uint32 p;
                    std::memcpy(&p, row + 4 * x, 4);
                    all &= p;
                    any |= p;
                }
                clear = ((any >> kAlphaShift) & 0xFF) == 0;
                opaque = ((all >> kAlphaShift) & 0xFF) == 0xFF;
            }
            Coverage c = clear ? Coverage::Clear : opaque ? Coverage::Opaque : Coverage::Mixed;
            if (!pieces.empty() && pieces.back().coverage == c && pieces.back().rect.y == by &&
                pieces.back().rect.x + pieces.back().rect.w == bx)
                pieces.back().rect.w += bw;
            else
                pieces.push_back({{bx, by, bw, bh}, c});
        }
    }
    return pieces;
}

bool ScaledCopyCache::CutByClip(const SDL_Rect& dst) const {
    // The renderer stretches a copy that reaches past its picture's edges whole and cuts it afterwards,
    // as here; one inside the picture but cut by the viewport or clip rect is stretched from a source
    // rect cut to match, which samples a little apart. Those keep the renderer's way.
    SDL_Rect view{0, 0, 0, 0}, bounds;
    int outW = 0, outH = 0;
    SDL_RenderGetViewport(renderer_, &view);
    if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0) return true;
    SDL_Rect placed{dst.x + view.x, dst.y + view.y, dst.w, dst.h};
    auto within = [&](const SDL_Rect& r) {
        return placed.x >= r.x && placed.y >= r.y && placed.x + placed.w <= r.x + r.w &&
               placed.y + placed.h <= r.y + r.h;
    };
    if (!within(SDL_Rect{0, 0, outW, outH})) return false;
    return !SurfaceBlend::DrawBounds(renderer_, outW, outH, bounds) || !within(bounds);
}

bool ScaledCopyCache::Make(SDL_Texture* texture, const SDL_Rect& src, int w, int h, Entry& entry) {
    SDL_Texture* copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!copy) {
        Debug::LogError(std::string("ScaledCopyCache: no texture of ") + std::to_string(w) + "x" +
                        std::to_string(h) + ": " + SDL_GetError());
        return false;
    }
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    SDL_GetTextureBlendMode(texture, &blend);
    // The plain stretch: no colour, no alpha, no blend; the renderer keeps its viewport and clip for
    // the target it returns to.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    bool ok =
        SDL_SetRenderTarget(renderer_, copy) == 0 && SDL_RenderCopy(renderer_, texture, &src, nullptr) == 0;
    if (!ok) Debug::LogError(std::string("ScaledCopyCache: cannot stretch: ") + SDL_GetError());
    // Which blocks are clear or opaque, read back once; without them the copy is blended whole. Blended
    // straight into the surface, the pixels read back are the copy.
    std::vector<Uint8> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    bool read = ok && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4) == 0;
    if (read) entry.pieces = Cover(px, w, h);
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_SetTextureBlendMode(texture, blend);
    if (ok && surface_) {
        ok = read;
        if (!read)
            Debug::LogError(std::string("ScaledCopyCache: cannot read a copy back: ") + SDL_GetError());
        entry.pixels = std::move(px);
        SDL_DestroyTexture(copy);
        return ok;
    }
    if (!ok) {
        SDL_DestroyTexture(copy);
        return false;
    }
    entry.copy = copy;
    return true;
}

void ScaledCopyCache::Drop(List::iterator it) {
    if (it->copy) SDL_DestroyTexture(it->copy);
    bytes_ -= it->bytes;
    entries_.erase(it->key);
    lru_.erase(it);
}

void ScaledCopyCache::Clear() {
    for (Entry& e : lru_)
        if (e.copy) SDL_DestroyTexture(e.copy);
    lru_.clear();
    entries_.clear();
    bytes_ = 0;
}

}  // namespace engine
