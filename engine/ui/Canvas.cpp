/*
 * Keeps root canvases fitted to the screen or their camera and answers what canvases and groups
 * above an object mean for it. Refresh asks the root's CanvasScaler for a scale factor, sizes the
 * rect in canvas units, then places and scales it so that those units cover the picture. Nested
 * canvases defer to their topmost enabled ancestor. The CanvasGroup queries share one upward walk,
 * WalkGroups.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {
// Non-owning pointers in construction order; the constructor adds and the destructor removes, so
// no entry outlives its canvas.
std::vector<Canvas*> g_canvases;
}

Canvas::Canvas() {
    g_canvases.push_back(this);
}
Canvas::~Canvas() {
    std::erase(g_canvases, this);
}
std::vector<Canvas*> Canvas::All() {
    return g_canvases;
}

void Canvas::Fields(FieldVisitor& f) {
    f.Field("renderMode", renderMode);
    f.Field("worldCamera", worldCamera);
    f.Field("planeDistance", planeDistance);
    f.Field("sortingOrder", sortingOrder);
    f.Field("overrideSorting", overrideSorting);
    f.Field("sortingLayerName", sortingLayerName);
}

// Starts at the parent, so the canvas's own enabled state plays no part. Disabled canvases above
// are looked through.
bool Canvas::IsRootCanvas() const {
    for (Transform* t = transform()->Parent(); t; t = t->Parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->Enabled()) return false;
    return true;
}

// Keeps overwriting `root` on the way up, so the topmost enabled canvas wins, not the nearest.
Canvas* Canvas::RootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* t = transform()->Parent(); t; t = t->Parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->Enabled()) root = c;
    return root;
}

// A scaler on a nested canvas has no effect, since just the root's is consulted.
float Canvas::ScaleFactor() const {
    const Canvas* root = RootCanvas();
    auto* scaler = root->GetComponent<CanvasScaler>();
    return scaler && scaler->Enabled() ? scaler->ComputeScaleFactor() : 1.0f;
}

int Canvas::EffectiveSortingOrder() const {
    if (overrideSorting || IsRootCanvas()) return sortingOrder;
    return RootCanvas()->sortingOrder;
}

// A camera-mode root without a camera is treated like an overlay, while a world-space root falls
// back to the main camera.
Camera* Canvas::EventCamera() const {
    const Canvas* root = RootCanvas();
    if (root->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    if (root->renderMode == RenderMode::ScreenSpaceCamera && !root->worldCamera) return nullptr;
    return root->worldCamera ? root->worldCamera.Get() : Camera::Main();
}

void Canvas::Refresh() {
    if (!IsRootCanvas() || renderMode == RenderMode::WorldSpace) return;
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    float s = ScaleFactor();
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.Get() : nullptr;
    if (cam) {
        w = static_cast<float>(cam->PixelWidth());
        h = static_cast<float>(cam->PixelHeight());
    }
    // Dividing by the scale gives canvas units: 540 pixels at scale 0.5 are 1080 units.
    Vector2 size{w / s, h / s};
    // With both anchors on one point, SizeDelta is the size itself, so the anchors are settled
    // before the size is compared.
    if (rt->AnchorMin() != Vector2(0, 0) || rt->AnchorMax() != Vector2(0, 0)) {
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
    }
    if (rt->Pivot() != Vector2(0.5f, 0.5f)) rt->SetPivot({0.5f, 0.5f});
    if (rt->SizeDelta() != size) rt->SetSizeDelta(size);
    // The visible height at the plane is divided by the pixel height. An orthographicSize of 5 on
    // 1000 pixels gives 0.01 units per pixel; a 90 degree view at distance 100 gives 200 / 1000 =
    // 0.2.
    if (cam) {
        // One canvas unit times the scale factor is one pixel on the camera's picture.
        float unitsPerPixel =
            cam->orthographic ? 2.0f * cam->orthographicSize / h
                              : 2.0f * planeDistance * std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad) / h;
        Transform* ct = cam->transform();
        rt->SetPosition(ct->Position() + ct->Forward() * planeDistance);
        rt->SetRotation(ct->Rotation());
        rt->SetLocalScale({unitsPerPixel * s, unitsPerPixel * s, unitsPerPixel * s});
    } else {
        // The pivot is the centre, so a 1080 by 1920 screen puts it at (540, 960), with the lower
        // left corner on the origin.
        rt->SetPosition({w / 2, h / 2, 0});
        rt->SetRotation(Quaternion::Identity());
        rt->SetLocalScale({s, s, s});
    }
}

// Loops over the live list, so Refresh must not create or destroy canvases.
void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : g_canvases)
        if (c->IsActiveAndEnabled()) c->Refresh();
}

void CanvasScaler::Fields(FieldVisitor& f) {
    f.Field("uiScaleMode", uiScaleMode);
    f.Field("referenceResolution", referenceResolution);
    f.Field("matchWidthOrHeight", matchWidthOrHeight);
    f.Field("scaleFactor", scaleFactor);
    f.Field("referencePixelsPerUnit", referencePixelsPerUnit);
}

// Unusable settings fall back to 1, because Refresh divides by the result.
float CanvasScaler::ComputeScaleFactor() const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    // Matching in log space, so that halving one side and doubling the other cancel out.
    float logW = std::log2(Screen::Width() / referenceResolution.x);
    float logH = std::log2(Screen::Height() / referenceResolution.y);
    // For a 1080 by 1920 reference on a 2160 by 1920 screen the logs are 1 and 0; a match of 0.5
    // gives 2^0.5, about 1.41.
    return std::pow(2.0f, Mathf::LerpUnclamped(logW, logH, Mathf::Clamp01(matchWidthOrHeight)));
}

void CanvasGroup::Fields(FieldVisitor& f) {
    f.Field("alpha", alpha);
    f.Field("interactable", interactable);
    f.Field("blocksRaycasts", blocksRaycasts);
    f.Field("ignoreParentGroups", ignoreParentGroups);
}

namespace {
// Visits enabled groups from the object upwards until fn returns false. A group with
// ignoreParentGroups is still applied itself, then ends the walk.
template <class Fn>
void WalkGroups(const Transform* t, Fn&& fn) {
    for (; t; t = t->Parent()) {
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            if (!fn(g)) return;
            if (g->ignoreParentGroups) return;
        }
    }
}
}  // namespace

// Alphas multiply: 0.5 under 0.5 gives 0.25, and no group gives 1.
float CanvasGroup::EffectiveAlpha(const Transform* t) {
    float a = 1.0f;
    WalkGroups(t, [&](CanvasGroup* g) {
        a *= g->alpha;
        return true;
    });
    return a;
}

// One group that says no settles it, so the walk stops there.
bool CanvasGroup::IsInteractable(const Transform* t) {
    bool ok = true;
    WalkGroups(t, [&](CanvasGroup* g) {
        ok = ok && g->interactable;
        return ok;
    });
    return ok;
}

bool CanvasGroup::BlocksRaycasts(const Transform* t) {
    bool ok = true;
    WalkGroups(t, [&](CanvasGroup* g) {
        ok = ok && g->blocksRaycasts;
        return ok;
    });
    return ok;
}

}  // namespace engine
