/*
 * Decides where a screen point falls on a UI rect and with what colour a graphic is drawn. The hit
 * test goes from screen to the rect's plane in world space, then to local space, then against the
 * rect and the masks. A null camera means an overlay, where world units are screen pixels. The
 * drawn colour is the graphic's own colour times a tint that Selectable and Toggle set, and
 * changes that affect drawing call SetAllDirty.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Clipping.h"
#include "engine/world/Camera.h"

namespace engine {
namespace {
// Never destroyed, so a graphic that outlives static destruction can still leave it.
std::vector<Graphic*>& g_graphics = *new std::vector<Graphic*>;
}  // namespace

// Lists the graphic for its whole life, whether enabled or not.
Graphic::Graphic() {
    g_graphics.push_back(this);
}
Graphic::~Graphic() {
    std::erase(g_graphics, this);
}
// Returns a copy, so a caller can loop while graphics are created or destroyed; a graphic
// destroyed meanwhile leaves a dangling pointer in that copy.
std::vector<Graphic*> Graphic::All() {
    return g_graphics;
}

// The nearest enabled canvas, beginning with this object; disabled ones are passed over. Null
// outside a canvas.
Canvas* Graphic::canvas() const {
    for (Transform* t = transform(); t; t = t->Parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->Enabled()) return c;
    return nullptr;
}

Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world) {
    if (!camera) return {world.x, world.y};
    Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

// On false, worldPoint is left untouched.
bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* camera,
                                        Vector3& worldPoint) {
    if (!camera) {
        // Overlay: world units are screen pixels; the rect's plane faces the screen.
        Vector3 p{screenPoint.x, screenPoint.y, 0};
        Vector3 n = rect->Rotation() * Vector3::Forward();
        Vector3 o = rect->Position();
        // The plane is seen edge-on, and the division below would blow up.
        if (std::fabs(n.z) < 1e-6f) return false;
        // Move along z onto the plane through o with normal n.
        p.z = o.z - ((p.x - o.x) * n.x + (p.y - o.y) * n.y) / n.z;
        worldPoint = p;
        return true;
    }
    Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
    Vector3 n = rect->Rotation() * Vector3::Forward();
    float denom = Vector3::Dot(ray.direction, n);
    // The ray runs parallel to the plane and never meets it.
    if (std::fabs(denom) < 1e-8f) return false;
    float t = Vector3::Dot(rect->Position() - ray.origin, n) / denom;
    // The plane lies behind the ray's origin.
    if (t < 0) return false;
    worldPoint = ray.GetPoint(t);
    return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* camera,
                                        Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    // Local space takes out the rect's rotation and scale, so the test against GetRect holds for
    // turned rects too.
    Vector3 local = rect->InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, const Camera* camera) {
    if (!rect) return false;
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    Rect r = rect->GetRect();
    // Edges count as inside: with x from -50 to 50, a local x of 50 is a hit and 50.1 is not.
    return local.x >= r.XMin() && local.x <= r.XMax() && local.y >= r.YMin() && local.y <= r.YMax();
}

bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
    // Inside its rect, and not cut away by a mask above it.
    return RectangleContainsScreenPoint(rectTransform(), screenPoint, eventCamera) &&
           Clipping::IsRaycastLocationValid(transform(), screenPoint, eventCamera);
}

Color Graphic::DrawColor() const {
    Color c = color * tint_;
    // Canvas groups only thin the alpha: 0.4 under a group alpha of 0.5 draws at 0.2.
    c.a *= CanvasGroup::EffectiveAlpha(transform());
    return c;
}

void Graphic::SetTintColor(Color c) {
    // Selectable tints on each state change, often to the same colour, so equal values cause no
    // redraw.
    if (tint_ == c) return;
    tint_ = c;
    SetAllDirty();
}

void Graphic::CrossFadeColor(Color target, float, bool, bool useAlpha) {
    // The end colour is what counts for the game; the fade is not drawn.
    if (!useAlpha) target.a = tint_.a;
    SetTintColor(target);
}

// Shares the tint with CrossFadeColor; on one graphic the later call decides the alpha.
void Graphic::CrossFadeAlpha(float alpha, float, bool) {
    Color c = tint_;
    c.a = alpha;
    SetTintColor(c);
}

void Graphic::GraphicFields(FieldVisitor& f) {
    f.Field("color", color);
    f.Field("material", material);
    f.Field("raycastTarget", raycastTarget);
}

void Image::SetFillAmount(float v) {
    fillAmount_ = Mathf::Clamp01(v);
    SetAllDirty();
}

void Image::SetNativeSize() {
    auto s = ActiveSprite();
    auto* rt = rectTransform();
    if (!s || !rt) return;
    // A value of 0 or less counts as 100. A sprite 200 pixels wide at 50 pixels per unit becomes
    // 400 wide; at 100 it stays 200.
    float ppu = s->pixelsPerUnit > 0 ? s->pixelsPerUnit : 100;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, s->rect.width * 100 / ppu);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, s->rect.height * 100 / ppu);
}

void Image::Fields(FieldVisitor& f) {
    GraphicFields(f);
    f.Field("sprite", sprite);
    f.Field("type", type);
    f.Field("preserveAspect", preserveAspect);
    f.Field("fillCenter", fillCenter);
    f.Field("fillMethod", fillMethod);
    f.Field("fillAmount", fillAmount_);
    f.Field("fillOrigin", fillOrigin);
    f.Field("fillClockwise", fillClockwise);
    // Reading writes the field directly, past the clamp in SetFillAmount, so it is repeated here.
    if (f.IsReading()) fillAmount_ = Mathf::Clamp01(fillAmount_);
}

void RawImage::SetNativeSize() {
    auto* rt = rectTransform();
    if (!texture || !rt) return;
    // Sizes to the part shown: a texture 256 wide with a uvRect width of 0.5 gives 128.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, texture->Width() * uvRect.width);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, texture->Height() * uvRect.height);
}

void RawImage::Fields(FieldVisitor& f) {
    GraphicFields(f);
    f.Field("texture", texture);
    f.Field("uvRect", uvRect);
}

}  // namespace engine
