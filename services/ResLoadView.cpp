/*
 * Shows loading progress in three ways at once: a percentage text, a bar's fill and a marker moved
 * along the bar. Awake must run first, since it finds the child objects and measures the marker's
 * travel, which SetVaule then uses on each call. Without the bar nothing is updated, while the
 * text and the marker are optional.
 */
#include "services/ResLoadView.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/data/StringFormat.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/LoadView.h"

void ResLoadView::Awake() {
    engine::Transform* text = transform()->Find("Tex");
    engine::Transform* bar = transform()->Find("Progress");
    engine::Transform* marker = transform()->Find("Progress/Women");
    tex = text ? text->gameObject()->GetComponent<engine::Text>() : nullptr;
    progressImg = bar ? bar->gameObject()->GetComponent<engine::Image>() : nullptr;
    women = marker ? dynamic_cast<engine::RectTransform*>(marker) : nullptr;
    if (!progressImg) {
        engine::Debug::LogError("ResLoadView: the template needs Progress (an image)");
        return;
    }
    width = LoadView::TravelFor(engine::LayoutUtility::GetPreferredWidth(progressImg->rectTransform()));
}

void ResLoadView::SetVaule(float progress) {
    if (!progressImg) return;
    if (tex) tex->SetText(engine::Format("{0}%", static_cast<int>(std::ceil(progress * 100.0f))));
    progressImg->SetFillAmount(progress);
    // The position is measured from the middle: with a width of 400, a fill of 0.25 gives x = 400
    // * (0.25 - 0.5) = -100.
    if (women) women->SetAnchoredPosition({width * (progressImg->FillAmount() - 0.5f), 0});
}
