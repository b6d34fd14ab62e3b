#pragma once
// Sprites stretched once per size, for the software renderer. A scaled SDL_RenderCopy there stretches the
// source rect into a temporary and then blends it, every frame, and the stretch is most of a frame's cost.
// This keeps each (texture, source rect, size, filter) stretched in a texture of its own, the very pixels
// the renderer's own temporary would hold, so a frame only blends them 1:1 with the same colour, alpha
// and blend mode. An entry is made again when its texture's upload stamp moves on; the least recently
// used go first beyond a cap in bytes. Other renderers (a window's accelerated one) keep their own path.
// Given the surface the renderer draws into, the cache keeps the stretched pixels themselves and blends
// them straight into it (SurfaceBlend) instead of through SDL's scalar blitters.
#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

#include "engine/present/SurfaceBlend.h"

namespace engine {

class ScaledCopyCache {
public:
    static constexpr size_t kDefaultCapBytes = size_t{96} << 20;

    explicit ScaledCopyCache(size_t capBytes = kDefaultCapBytes) : cap_(capBytes) {}
    ~ScaledCopyCache() { Clear(); }
    ScaledCopyCache(const ScaledCopyCache&) = delete;
    ScaledCopyCache& operator=(const ScaledCopyCache&) = delete;

    // The copies belong to one renderer: a new one forgets them. Only a software renderer uses them.
    // surface: blends straight into what that renderer draws into, bound to it (it must outlive the
    // binding); null or unbound: the renderer blends the copies.
    void Bind(SDL_Renderer* renderer, const SurfaceBlend* surface = nullptr);
    bool Active() const { return active_; }
    // Whether copies are kept as pixels and blended straight into the surface.
    bool Direct() const { return surface_ != nullptr; }

    // Draws src of texture into dst as SDL_RenderCopy would, with the texture's colour, alpha and blend
    // mode as they are set. stamp names the texture's pixels (it changes whenever they are uploaded
    // again; 0: unknown). False when nothing was drawn: the caller copies the usual way.
    bool Copy(SDL_Texture* texture, uint64_t stamp, const SDL_Rect& src, const SDL_Rect& dst);

    // Destroys every copy, while the renderer still lives.
    void Clear();
    size_t Bytes() const { return bytes_; }
    size_t Size() const { return entries_.size(); }
    // Copies made since the cache began (a copy drawn again from the cache does not count).
    uint64_t Made() const { return made_; }

private:
    struct Key {
        SDL_Texture* texture;
        int sx, sy, sw, sh, dw, dh;
        int scaleMode;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    // Blocks of a copy by what blending them does: nothing (all clear), a plain copy (all opaque), or
    // a blend; neighbours of a kind are joined along a row of blocks.
    enum class Coverage : uint8_t { Clear, Opaque, Mixed };
    struct Piece {
        SDL_Rect rect;
        Coverage coverage;
    };
    struct Entry {
        Key key;
        uint64_t stamp = 0;
        SDL_Texture* copy = nullptr;  // blended by the renderer, or
        std::vector<Uint8> pixels;    // blended straight into the surface
        size_t bytes = 0;
        std::vector<Piece> pieces;
    };
    using List = std::list<Entry>;

    static std::vector<Piece> Cover(const std::vector<Uint8>& px, int w, int h);
    bool CutByClip(const SDL_Rect& dst) const;
    bool Make(SDL_Texture* texture, const SDL_Rect& src, int w, int h, Entry& entry);
    bool DrawDirect(const Entry& entry, const SDL_Rect& dst, SDL_BlendMode blend, const Uint8 mod[4]);
    void Drop(List::iterator it);

    SDL_Renderer* renderer_ = nullptr;
    const SurfaceBlend* surface_ = nullptr;
    bool active_ = false;
    size_t cap_;
    size_t bytes_ = 0;
    uint64_t made_ = 0;
    List lru_;  // most recently used first
    std::unordered_map<Key, List::iterator, KeyHash> entries_;
};

}  // namespace engine
