#pragma once
// The persistent holder of the Chinese font and sprites that the localising components use, and of the
// per-screen cross-promotion state. A scene of the build carries one, with its values set there.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "engine/world/Sprite.h"

class Persistence : public engine::MonoBehaviour {
    ENGINE_COMPONENT(Persistence)
    static constexpr int kCrossSlots = 12;

    // The live instance; null before one is made and after it is gone.
    static inline engine::Ref<Persistence> Ins;
    // Per screen slot: 1 while that screen reports itself open, 0 once it reports itself closed.
    static inline std::array<int32_t, kCrossSlots> crossState{};

    std::shared_ptr<engine::Font> font_zh;
    std::vector<std::shared_ptr<engine::Sprite>> img_zh;
    std::vector<std::shared_ptr<engine::Sprite>> img_en;  // not read

    // The HOME_CROSS listener: screens send (their slot, false) when they open, (slot, true) on close.
    // The open home screen is told after each change.
    void OnHomeCrossActive(int i, bool isActive);

    void Fields(engine::FieldVisitor& f) {
        f.Field("font_zh", font_zh);
        f.Field("img_zh", img_zh);
        f.Field("img_en", img_en);
    }

    void Awake() override;
    void OnDestroy() override;
};
