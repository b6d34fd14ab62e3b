#pragma once
// One SDL texture per engine texture, uploaded again when the texture's revision moves on, and a grey
// copy for the UI's grey material. Entries whose texture is gone are dropped at the next sweep.
#include <SDL2/SDL.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/world/Texture2D.h"

namespace engine {

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache() { Clear(); }
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The textures belong to one renderer: a new one forgets them (the old renderer took its own along).
    void Bind(SDL_Renderer* renderer);
    // The SDL texture for an engine texture (a render texture gives what was drawn into it); null when
    // there is nothing to draw (no texture, no pixels, no renderer).
    SDL_Texture* Get(const std::shared_ptr<Texture>& texture, bool grey = false);
    // Drops the entries of textures that no longer exist.
    void Sweep();
    // Destroys every texture made, while the renderer still lives.
    void Clear();
    size_t Size() const { return entries_.size(); }
    // A number for the pixels last uploaded into an SDL texture made here: a new upload gives a new one,
    // so copies made from the old pixels can tell. 0 for a texture not made here.
    uint64_t Stamp(SDL_Texture* texture) const;

private:
    struct Entry {
        std::weak_ptr<Texture> owner;
        uint64_t revision = 0;
        SDL_Texture* texture = nullptr;
        uint64_t stamp = 0;
    };
    SDL_Renderer* renderer_ = nullptr;
    std::map<std::pair<const Texture*, bool>, Entry> entries_;
    std::unordered_map<SDL_Texture*, uint64_t> stamps_;
    uint64_t uploads_ = 0;
};

}  // namespace engine
