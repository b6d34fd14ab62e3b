/*
 * Turns feed-list requests into numbered native actions. ShowFeedList has FeedListParam convert
 * the screen fractions into one comma-separated text and sends it; HideFeedList sends the matching
 * hide action.
 */
#include "services/CrossPromoViewToutiao.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "native/NativeAction.h"
#include "native/ZRNative.h"
#include "services/CrossPromoView.h"

CrossPromoViewToutiao::CrossPromoViewToutiao() {
    engine::Debug::Log("Toutiao FeedList View Start.");
}

std::string CrossPromoViewToutiao::FeedListParam(float x, float y, float width, float height,
                                                 const std::string& titleFontColor) {
    // x and y give the list's centre, with y counted from the top. On a 1080 by 1920 screen, x
    // 0.5, y 0.25 and a size of 600 by 400 give left 540 - 300 = 240 and bottom 1440 - 200 = 1240,
    // so the text is "240,1240,600,400".
    float screenWidth = static_cast<float>(engine::Screen::Width());
    float screenHeight = static_cast<float>(engine::Screen::Height());
    // The native side places the list by its lower left corner.
    std::string param = std::to_string(static_cast<int>(screenWidth * x - width * 0.5f)) + "," +
                        std::to_string(static_cast<int>((1 - y) * screenHeight - height * 0.5f)) + "," +
                        std::to_string(static_cast<int>(width)) + "," +
                        std::to_string(static_cast<int>(height));
    // The colour is a fifth part, left out entirely when empty.
    if (!titleFontColor.empty()) param += "," + titleFontColor;
    return param;
}

void CrossPromoViewToutiao::ShowFeedList(float x, float y, float width, float height,
                                         const std::string& titleFontColor) {
    ARDEO::ZRNative::Instance().CallAction_Void(CrossPromoView::ACTION_SHOW_FEEDLIST,
                                                FeedListParam(x, y, width, height, titleFontColor));
}

void CrossPromoViewToutiao::HideFeedList() {
    ARDEO::ZRNative::Instance().CallAction_Void(CrossPromoView::ACTION_HIDE_FEEDLIST, "");
}
