#pragma once
// A camera: what it sees (culling mask, depth, viewport) and the conversions between screen, viewport
// and world. Screen points are pixels with the origin at the bottom left; z is the distance in front.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/world/Geometry.h"
#include "engine/world/Texture2D.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
public:
    ENGINE_COMPONENT(Camera)
    Camera();
    ~Camera() override;

    bool orthographic = true;
    float orthographicSize = 5.0f;
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    int cullingMask = -1;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    Rect rect{0, 0, 1, 1};  // normalised viewport
    // Made by code; not saved with the other fields.
    std::shared_ptr<RenderTexture> targetTexture;

    void Fields(FieldVisitor& f);

    int PixelWidth() const;
    int PixelHeight() const;
    Rect PixelRect() const;
    float Aspect() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;
    bool Sees(int layer) const { return (cullingMask & (1 << layer)) != 0; }

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* Main();
    // Enabled cameras on active objects, by depth.
    static std::vector<Camera*> AllCameras();
};

}  // namespace engine
