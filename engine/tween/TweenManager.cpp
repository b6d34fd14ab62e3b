#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

struct Registry {
    std::vector<std::shared_ptr<TweenCore>> tweens;
    int busy = 0;
};
Registry g_tweens;

void Compact() {
    std::erase_if(g_tweens.tweens, [](const std::shared_ptr<TweenCore>& c) {
        if (c->killed) {
            tweencore::Release(*c);
            return true;
        }
        return c->nested;  // owned by its sequence now
    });
}

}  // namespace

TweenManager::Busy::Busy() {
    ++g_tweens.busy;
}

TweenManager::Busy::~Busy() {
    if (--g_tweens.busy == 0) Compact();
}

void TweenManager::Add(std::shared_ptr<TweenCore> core) {
    g_tweens.tweens.push_back(std::move(core));
}

std::vector<std::shared_ptr<TweenCore>> TweenManager::Live() {
    std::vector<std::shared_ptr<TweenCore>> out;
    for (const auto& c : g_tweens.tweens)
        if (!c->killed && !c->nested) out.push_back(c);
    return out;
}

size_t TweenManager::Count() {
    size_t n = 0;
    for (const auto& c : g_tweens.tweens)
        if (!c->killed && !c->nested) ++n;
    return n;
}

void TweenManager::Tick() {
    Busy busy;
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    const int64_t frame = Time::FrameCount();
    // Tweens made by callbacks during this tick wait for the next frame; the vector may grow meanwhile,
    // but the cores themselves stay put until the compaction at the end.
    const size_t n = g_tweens.tweens.size();
    for (size_t i = 0; i < n; ++i) {
        TweenCore* c = g_tweens.tweens[i].get();
        if (c->killed || c->nested || !c->playing || c->complete) continue;
        if (c->createdFrame >= frame) continue;
        if (c->TargetDead()) {
            tweencore::Kill(*c, false);
            continue;
        }
        float dt = c->ignoreTimeScale ? unscaled : scaled;
        if (dt <= 0) continue;
        c->clock += dt;
        if (c->clock < c->delay - 1e-5) continue;  // float deltas: 15 frames of 1/30 s make 0.5 s
        tweencore::Guarded(*c, [c] { tweencore::AdvanceTo(*c, c->clock - c->delay); });
    }
}

void TweenManager::Reset() {
    Busy busy;
    for (auto& c : g_tweens.tweens) tweencore::Kill(*c, false);
    Tweens::ResetDefaults();
}

}  // namespace engine
