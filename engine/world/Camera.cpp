/*
 * Converts points between world, viewport and screen space for a camera, and keeps a list of the
 * live cameras. Pixel sizes come from the target texture when there is one, otherwise from the
 * screen, and the viewport rectangle scales them. World conversions pass through unscaled camera
 * space, where HalfHeight gives the view's extent at a depth for both directions. Screen
 * conversions add PixelRect on top of the viewport ones. Construction and destruction maintain the
 * list, which AllCameras filters and sorts and Main searches.
 */
#include "engine/world/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
std::vector<Camera*> g_cameras;
}

Camera::Camera() {
    g_cameras.push_back(this);
}
Camera::~Camera() {
    std::erase(g_cameras, this);
}

int Camera::PixelWidth() const {
    int w = targetTexture ? targetTexture->Width() : Screen::Width();
    return std::max(1, static_cast<int>(std::lround(w * rect.width)));
}

int Camera::PixelHeight() const {
    int h = targetTexture ? targetTexture->Height() : Screen::Height();
    return std::max(1, static_cast<int>(std::lround(h * rect.height)));
}

Rect Camera::PixelRect() const {
    int w = targetTexture ? targetTexture->Width() : Screen::Width();
    int h = targetTexture ? targetTexture->Height() : Screen::Height();
    // The corner keeps its fraction, while the size is the rounded one and so is never zero for
    // ScreenToViewportPoint.
    return {rect.x * w, rect.y * h, static_cast<float>(PixelWidth()), static_cast<float>(PixelHeight())};
}

float Camera::Aspect() const {
    return static_cast<float>(PixelWidth()) / PixelHeight();
}

namespace {
// Half the view's height at a distance in front of the camera.
float HalfHeight(const Camera& c, float distance) {
    // An orthographic view is equally high at any distance. In perspective, 60 degrees at distance
    // 10 gives tan(30) * 10, about 5.77. The floor keeps a point level with or behind the camera
    // from giving a zero or negative height.
    return c.orthographic ? c.orthographicSize
                          : std::tan(c.fieldOfView * 0.5f * Mathf::Deg2Rad) * std::max(distance, 1e-6f);
}

// Camera space without scale: the camera looks along its local +z.
Vector3 ToCameraSpace(const Transform* t, Vector3 world) {
    return t->Rotation().Inverse() * (world - t->Position());
}
Vector3 FromCameraSpace(const Transform* t, Vector3 local) {
    return t->Position() + t->Rotation() * local;
}
}  // namespace

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 p = ToCameraSpace(transform(), world);
    float hh = HalfHeight(*this, p.z);
    float hw = hh * Aspect();
    // 0.5 is the middle of the view: with orthographicSize 5, a point 2.5 above the axis gives 2.5
    // / 10 + 0.5 = 0.75. z stays the depth, which ViewportToWorldPoint needs to get back.
    return {p.x / (2 * hw) + 0.5f, p.y / (2 * hh) + 0.5f, p.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    float hh = HalfHeight(*this, v.z);
    float hw = hh * Aspect();
    return FromCameraSpace(transform(), {(v.x - 0.5f) * 2 * hw, (v.y - 0.5f) * 2 * hh, v.z});
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect r = PixelRect();
    return {(s.x - r.x) / r.width, (s.y - r.y) / r.height, s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect r = PixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 v) const {
    if (orthographic) {
        // Orthographic rays are parallel, so the viewport point moves the origin and not the
        // direction.
        Vector3 origin = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
        return Ray(origin, transform()->Forward());
    }
    Vector3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    // Starts at the camera itself, not on the near plane. Ray normalises the difference, so only
    // its direction counts.
    return Ray(transform()->Position(), nearPoint - transform()->Position());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Camera* Camera::Main() {
    for (Camera* c : AllCameras())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    for (Camera* c : g_cameras)
        if (c->IsActiveAndEnabled() && !c->IsDestroying()) out.push_back(c);
    // Stable, so cameras of equal depth keep their construction order. Main therefore picks the
    // tagged camera of lowest depth.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

void Camera::Fields(FieldVisitor& f) {
    f.Field("orthographic", orthographic);
    f.Field("orthographicSize", orthographicSize);
    f.Field("fieldOfView", fieldOfView);
    f.Field("nearClipPlane", nearClipPlane);
    f.Field("farClipPlane", farClipPlane);
    f.Field("depth", depth);
    f.Field("cullingMask", cullingMask);
    f.Field("clearFlags", clearFlags);
    f.Field("backgroundColor", backgroundColor);
    f.Field("rect", rect);
}

}  // namespace engine
