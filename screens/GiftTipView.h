#pragma once
// The bundle offer popups: the discounted bundle (old and new price) and the all-in-one bundle. A
// delivered purchase announces itself and closes the popup; declining closes it too.
#include <string>

#include "MiniFramework/BaseView.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Text.h"

// What both offers share; each names its product and the price the warning quotes.
class GiftTipBase : public BaseView {
public:
    static constexpr int kFromOffer = 3;
    static constexpr int kBundleCount = 3;

    engine::Ref<engine::Transform> GetBtn;
    engine::Ref<engine::Transform> NoThanksBtn;
    engine::Ref<engine::Text> SkinTip;
    engine::Ref<engine::Text> FurnitureTip;
    engine::Ref<engine::Text> WarningTip;

    void Init(const ViewArgs& args) override;
    void OnGet();
    void OnThanks();

    void Awake() override;

protected:
    virtual std::string ProductKey() const = 0;
    // The price the offer goes back to once the popup is left.
    virtual std::string RevertPrice() const = 0;
};

class GiftTipView : public GiftTipBase {
    ENGINE_COMPONENT(GiftTipView)

public:
    std::string OldPrice = "$4.99";
    std::string NewPrice = "$2.99";
    engine::Ref<engine::Text> OldTxt;
    engine::Ref<engine::Text> NewTxt;

    void Init(const ViewArgs& args) override;
    void Awake() override;
    void Fields(engine::FieldVisitor& f) {
        f.Field("OldPrice", OldPrice);
        f.Field("NewPrice", NewPrice);
    }

protected:
    std::string ProductKey() const override { return "Bundle299"; }
    std::string RevertPrice() const override { return OldPrice; }
};
