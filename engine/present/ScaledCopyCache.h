#pragma once
// Sprites stretched once per size, for the software renderer. A scaled SDL_RenderCopy there stretches the
// source rect into a temporary and then blends it, every frame, and the stretch is most of a frame's cost.
// This keeps each (texture, source rect, size, filter) stretched in a texture of its own, the very pixels
// the renderer's own temporary would hold, so a frame only blends them 1:1 with the same colour, alpha
// and blend mode. An entry is made again when its texture's upload stamp moves on; the least recently
// used go first beyond a cap in bytes. Other renderers (a window's accelerated one) keep their own path.
#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

namespace engine {

class ScaledCopyCache {
public:
    static constexpr size_t kDefaultCapBytes = size_t{96} << 20;

    explicit ScaledCopyCache(size_t capBytes = kDefaultCapBytes) : cap_(capBytes) {}
    ~ScaledCopyCache() { Clear(); }
    ScaledCopyCache(const ScaledCopyCache&) = delete;
    ScaledCopyCache& operator=(const ScaledCopyCache&) = delete;

    // The copies belong to one renderer: a new one forgets them. Only a software renderer uses them.
    void Bind(SDL_Renderer* renderer);
    bool Active() const { return active_; }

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
        SDL_Texture* copy = nullptr;
        size_t bytes = 0;
        std::vector<Piece> pieces;
    };
    using List = std::list<Entry>;

    static std::vector<Piece> Cover(const std::vector<Uint8>& px, int w, int h);
    bool CutByClip(const SDL_Rect& dst) const;
    SDL_Texture* Make(SDL_Texture* texture, const SDL_Rect& src, int w, int h, std::vector<Piece>& pieces);
    void Drop(List::iterator it);

    SDL_Renderer* renderer_ = nullptr;
    bool active_ = false;
    size_t cap_;
    size_t bytes_ = 0;
    uint64_t made_ = 0;
    List lru_;  // most recently used first
    std::unordered_map<Key, List::iterator, KeyHash> entries_;
};

}  // namespace engine
