/*
 * Finds where a UI object stands on screen by putting its world corners through the nearest
 * canvas's camera and boxing the results.
 */
#include "support/ScreenRect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace enginetest {

std::optional<engine::Rect> ScreenRect(engine::Transform* transform) {
    auto* rect = dynamic_cast<engine::RectTransform*>(transform);
    if (!rect) return std::nullopt;
    engine::Canvas::ForceUpdateCanvases();
    const engine::Camera* camera = nullptr;
    // Starts at the object itself, so its own enabled canvas wins; with none up the chain the
    // camera stays null.
    for (engine::Transform* t = rect; t; t = t->Parent())
        if (auto* canvas = t->gameObject()->GetComponent<engine::Canvas>(); canvas && canvas->Enabled()) {
            camera = canvas->EventCamera();
            break;
        }
    // Inverted bounds, so the first corner replaces them: x from 10 to 110 gives width 100.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const engine::Vector3& corner : rect->GetWorldCorners()) {
        engine::Vector2 p = engine::WorldToScreenPoint(camera, corner);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return engine::Rect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace enginetest
