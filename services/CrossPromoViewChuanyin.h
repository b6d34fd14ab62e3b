#pragma once
// The floater channel: ready, and nothing to draw on this side.
#include "services/CrossPromoInterface.h"

class CrossPromoViewChuanyin : public CrossPromoInterface {
public:
    CrossPromoViewChuanyin();
    bool IsReady() override { return true; }
    void Show(float, float, float, float, float) override {}
    void Hide() override {}
    void ShowFeedList(float, float, float, float, const std::string&) override {}
    void HideFeedList() override {}
};
