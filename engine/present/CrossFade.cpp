/*
 * Blends two textures texel by texel on the CPU and keeps one result per material. Get reads both
 * textures and the value from the material, compares them with what its entry was last blended
 * from, and runs the blend only on a difference. Sweep has to be given the same frame counter as
 * Get, since it measures age against the stamp Get leaves.
 */
#include "engine/present/CrossFade.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Null also for a texture of zero width or height, so Under has at least one texel to index.
const Texture2D* PixelsOf(const Texture* t) {
    if (!t) return nullptr;
    if (auto* t2 = dynamic_cast<const Texture2D*>(t))
        return t2->Width() > 0 && t2->Height() > 0 ? t2 : nullptr;
    if (auto* rt = dynamic_cast<const RenderTexture*>(t)) {
        const Texture2D& p = rt->Pixels();
        return p.Width() > 0 && p.Height() > 0 ? &p : nullptr;
    }
    return nullptr;
}

// The texel of `t` under (x, y) of a w x h picture, nearest, so equal sizes copy texel for texel.
Color32 Under(const Texture2D& t, int x, int y, int w, int h) {
    // Samples at pixel centres: a 2-wide texture over a 4-wide picture gives x=1 → 0.75 → texel 0
    // and x=2 → 1.25 → texel 1. The min keeps float rounding from stepping past the last texel.
    int tx = std::min(t.Width() - 1, static_cast<int>((x + 0.5f) * t.Width() / w));
    int ty = std::min(t.Height() - 1, static_cast<int>((y + 0.5f) * t.Height() / h));
    return t.GetPixels32()[static_cast<size_t>(ty) * t.Width() + tx];
}

uint64_t RevisionOf(const Texture* t) {
    const Texture2D* p = PixelsOf(t);
    return p ? p->Revision() : 0;
}

}  // namespace

bool IsCrossFadeMaterial(const Material* m) {
    return m && m->shader && m->shader->name == kCrossFadeShader;
}

bool CrossFadePixels(const Texture* source, const Texture* target, float value, Texture2D& out) {
    const Texture2D* s = PixelsOf(source);
    const Texture2D* t = PixelsOf(target);
    if (!s && !t) return false;
    const Texture2D& size = s ? *s : *t;
    int w = size.Width(), h = size.Height();
    if (out.Width() != w || out.Height() != h) out.Reinitialize(w, h);
    float v = std::clamp(value, 0.0f, 1.0f);
    std::vector<Color32> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // A missing side counts as clear: the picture fades in or out on its own.
            Color32 a = s ? Under(*s, x, y, w, h) : Color32(0, 0, 0, 0);
            Color32 b = t ? Under(*t, x, y, w, h) : Color32(0, 0, 0, 0);
            // Opaque red over a clear target at 0.25 gives wa 0.75 and wb 0: dividing by their sum
            // keeps red at 255, and alpha becomes 191.
            float wa = (a.a / 255.0f) * (1 - v), wb = (b.a / 255.0f) * v;
            float alpha = wa + wb;
            Color32 c(0, 0, 0, 0);
            if (alpha > 0) {
                auto mix = [&](uint8_t ca, uint8_t cb) {
                    return static_cast<uint8_t>(
                        std::lround(std::clamp((ca * wa + cb * wb) / alpha, 0.0f, 255.0f)));
                };
                c = Color32(mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b),
                            static_cast<uint8_t>(std::lround(std::min(alpha, 1.0f) * 255)));
            }
            px[static_cast<size_t>(y) * w + x] = c;
        }
    }
    out.SetPixels32(std::move(px));
    out.Apply();
    return true;
}

std::shared_ptr<Texture2D> CrossFadeCache::Get(const std::shared_ptr<Material>& material, uint64_t frame) {
    if (!IsCrossFadeMaterial(material.get())) return nullptr;
    std::shared_ptr<Texture> source = material->GetTexture("_SourceTex");
    std::shared_ptr<Texture> target = material->GetTexture("_TargetTex");
    float value = std::clamp(material->GetFloat("_Value"), 0.0f, 1.0f);
    Entry& e = entries_[material.get()];
    e.lastUsed = frame;
    // The map is keyed by raw address, which a new material can get after an old one dies;
    // comparing the locked weak pointer rejects such a leftover entry.
    bool same = e.blended && e.material.lock() == material && e.source.lock() == source &&
                e.target.lock() == target && e.sourceRevision == RevisionOf(source.get()) &&
                e.targetRevision == RevisionOf(target.get()) && e.value == value;
    if (same) return e.blended;
    e.material = material;
    e.source = source;
    e.target = target;
    e.sourceRevision = RevisionOf(source.get());
    e.targetRevision = RevisionOf(target.get());
    e.value = value;
    if (!e.blended) e.blended = std::make_shared<Texture2D>();
    if (!CrossFadePixels(source.get(), target.get(), value, *e.blended)) {
        // Drops the entry so a failed blend is not cached; e dangles from here on.
        entries_.erase(material.get());
        return nullptr;
    }
    return e.blended;
}

// An entry stamped at frame 10 survives a sweep at 130 and goes at 131.
void CrossFadeCache::Sweep(uint64_t frame) {
    std::erase_if(entries_, [frame](const auto& kv) {
        return kv.second.material.expired() || frame - kv.second.lastUsed > 120;
    });
}

}  // namespace engine
