#pragma once
// The coin counter over the home, decoration and level-end screens, made from its own template under the
// UI root. It shows the stored balance and is the one way coins are paid where the player sees it:
// AddGold stores the new balance at once, flies three coins from the paying element to the counter's
// icon and counts the shown number up. A scene change frees it; the next Show makes a fresh one.
#include "data/UserData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class GoldView : public engine::MonoBehaviour {
    ENGINE_COMPONENT(GoldView)

public:
    // Why coins were paid; reported by the payer, not acted on by the counter.
    using CoinChange = UserData::CoinChange;

    static constexpr const char* kTemplate = "UI/Prefab/GoldView";
    static constexpr float kNotchDrop = 85.0f;
    static constexpr int kFlyingCoins = 3;
    static constexpr float kFlySeconds = 0.5f;
    static constexpr float kCoinGapSeconds = 0.1f;
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseSeconds = 0.05f;
    static constexpr float kCountUpSeconds = 1.5f;

    // The counter made last; reads as absent once it is destroyed.
    static inline engine::Ref<GoldView> ins;

    engine::Ref<engine::RectTransform> goldItem;
    engine::Ref<engine::RectTransform> goldTrs;
    engine::Ref<engine::Transform> con;
    engine::Ref<engine::Text> tex;
    int CurrentGold = 0;

    // Shows the live counter, or makes one under the UI root.
    static void Show();
    // Stores balance + gold at once; a live counter flies the coins from sources and counts up.
    static void AddGold(int gold, engine::RectTransform* sources, CoinChange type);

    void ShowOrShide(bool visible);
    void Refresh();
    void ShowEffect(engine::RectTransform* sources, int gold, CoinChange type);
    void OnFree();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor&) {}

private:
    engine::Routine GoldFly(engine::Vector2 size, engine::Vector3 position, int gold);
    void FlyOne(engine::Vector2 size, engine::Vector3 position);
};
