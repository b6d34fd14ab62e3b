#pragma once
// The store: the gift bundle and the removal of adverts, each hidden once owned. A delivered purchase
// closes the store, which leads back to the home hub.
#include <string>

#include "MiniFramework/BaseView.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Text.h"

class ShopView : public BaseView {
    ENGINE_COMPONENT(ShopView)

public:
    // The store id of the no-ads product, as the store table's "NoAds" row gives it.
    static constexpr const char* kNoAdsSku = "snoopwellnoads";
    static constexpr int kFromStore = 2;
    static constexpr int kCrossSlot = 11;
    static constexpr float kNotchDrop = 90.0f;
    // Screens taller than 16:9 shrink the packages.
    static constexpr float kReferenceAspect = 1.7777778f;

    engine::Ref<engine::Transform> PackageNode;
    engine::Ref<engine::Transform> CloseBtn;
    engine::Ref<engine::Transform> GiftBtn;
    engine::Ref<engine::Transform> NoAdsBtn;
    engine::Ref<engine::Text> PriceTxt;
    engine::Ref<engine::Text> NoAdsPriceTxt;
    engine::Ref<engine::Text> SkinTip;
    engine::Ref<engine::Text> FurnitureTip;

    void Init(const ViewArgs& args) override;
    void OnClose();
    void OnBuyGift();
    void OnNoAds();
    // Bound to no button: the all-in-one bundle.
    void OnBuyGiftTest();
    void RefreshBtn();
    void AdjustPackageNodeScale();

    void Awake() override;
    void Fields(engine::FieldVisitor&) {}

private:
    void BuyProduct(const std::string& productKey);
};
