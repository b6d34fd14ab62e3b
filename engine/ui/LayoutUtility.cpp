/*
 * Answers what size a rect asks for on one axis by polling the active behaviours on its object.
 * GetProperty takes values from layout elements directly, and from texts and images through the
 * rules below, then keeps one by priority and size. A negative value means no opinion and is
 * passed over. Nothing is cached here, so a layout group's totals are only as fresh as its last
 * calculation.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

enum class Property { Min, Preferred, Flexible };

// Images ask for their sprite's size (in canvas units at 100 pixels per unit); sliced and tiled ones
// for no more than their borders.
float ImageValue(const Image& image, Property p, int axis) {
    // No opinion on flexible size, whereas a missing sprite answers 0, which does compete with
    // other values.
    if (p == Property::Flexible) return -1;
    auto sprite = image.ActiveSprite();
    if (!sprite) return 0;
    // A sprite 64 wide at 50 pixels per unit has scale 2 and asks for 128; a density of zero or
    // less counts as 100, which avoids the division by zero.
    float scale = 100.0f / (sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.0f);
    bool bordered = image.type == ImageType::Sliced || image.type == ImageType::Tiled;
    float border = axis == 0 ? sprite->border.x + sprite->border.z : sprite->border.y + sprite->border.w;
    // Returned for both min and preferred, so a bordered image is not squeezed below its borders
    // by its own request.
    if (bordered) return border * scale;
    if (p == Property::Min) return 0;
    return (axis == 0 ? sprite->rect.width : sprite->rect.height) * scale;
}

float TextValue(const Text& text, Property p, int axis) {
    if (p == Property::Flexible) return -1;
    if (p == Property::Min) return 0;
    return axis == 0 ? text.PreferredWidth() : text.PreferredHeight();
}

float ElementValue(const ILayoutElement& e, Property p, int axis) {
    switch (p) {
        case Property::Min:
            return axis == 0 ? e.MinWidth() : e.MinHeight();
        case Property::Preferred:
            return axis == 0 ? e.PreferredWidth() : e.PreferredHeight();
        case Property::Flexible:
            return axis == 0 ? e.FlexibleWidth() : e.FlexibleHeight();
    }
    return -1;
}

float GetProperty(const RectTransform* rect, Property p, int axis, float defaultValue) {
    if (!rect || axis < 0 || axis > 1) return defaultValue;
    float value = defaultValue;
    int maxPriority = INT_MIN;
    auto consider = [&](int priority, float prop) {
        // Unset values leave before they can raise maxPriority. With 50 at priority 0, a priority
        // 1 element answering -1 changes nothing, one answering 30 brings the result down to 30,
        // and a second one at priority 1 answering 40 lifts it to 40.
        if (priority < maxPriority || prop < 0) return;
        if (priority > maxPriority) {
            maxPriority = priority;
            value = prop;
        } else if (prop > value) {
            value = prop;
        }
    };
    for (auto* mb : rect->gameObject()->GetComponents<MonoBehaviour>()) {
        if (!mb->IsActiveAndEnabled()) continue;
        // The order of the tests matters: a behaviour that is a layout element and also a text or
        // image is asked once, as an element with its own priority.
        if (auto* e = dynamic_cast<const ILayoutElement*>(mb))
            consider(e->LayoutPriority(), ElementValue(*e, p, axis));
        else if (auto* text = dynamic_cast<const Text*>(mb))
            consider(0, TextValue(*text, p, axis));
        else if (auto* image = dynamic_cast<const Image*>(mb))
            consider(0, ImageValue(*image, p, axis));
    }
    return value;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return GetProperty(rect, Property::Min, axis, 0);
}

// Min and preferred are resolved separately and may come from different components, so a min of 80
// with a preferred of 50 gives 80.
float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    return std::max(GetProperty(rect, Property::Min, axis, 0),
                    GetProperty(rect, Property::Preferred, axis, 0));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return GetProperty(rect, Property::Flexible, axis, 0);
}

// One active ignorer that answers false settles it, whatever the others say. Without an active
// ignorer the rect takes part; a null rect does not.
bool LayoutUtility::IgnoresLayout(const RectTransform* rect) {
    if (!rect) return true;
    bool any = false;
    for (auto* mb : rect->gameObject()->GetComponents<MonoBehaviour>()) {
        auto* ignorer = dynamic_cast<const ILayoutIgnorer*>(mb);
        if (!ignorer || !mb->IsActiveAndEnabled()) continue;
        if (!ignorer->IgnoreLayout()) return false;
        any = true;
    }
    return any;
}

}  // namespace engine
