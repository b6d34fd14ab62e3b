#pragma once
// The feed-list channel: the list itself is drawn by the native side.
#include "services/CrossPromoInterface.h"

class CrossPromoViewToutiao : public CrossPromoInterface {
public:
    CrossPromoViewToutiao();
    bool IsReady() override { return true; }
    void Show(float, float, float, float, float) override {}
    void Hide() override {}
    void ShowFeedList(float x, float y, float width, float height,
                      const std::string& titleFontColor) override;
    void HideFeedList() override;

    // The native request text: left, bottom, width and height in pixels, then the title colour if any.
    static std::string FeedListParam(float x, float y, float width, float height,
                                     const std::string& titleFontColor);
};
