#pragma once
// The all-in-one bundle offer: the bundle offer without the two prices.
#include "screens/GiftTipView.h"

class GiftTipTestView : public GiftTipBase {
    ENGINE_COMPONENT(GiftTipTestView)

public:
    static constexpr const char* kRevertPrice = "$6.99";
    void Fields(engine::FieldVisitor&) {}

protected:
    std::string ProductKey() const override { return "AllInOneBundle499"; }
    std::string RevertPrice() const override { return kRevertPrice; }
};
