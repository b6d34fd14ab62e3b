#pragma once
// The surface UI is laid out on. A root canvas covers the screen: in overlay mode its units are screen
// pixels divided by the scale factor; in camera mode it hangs in front of its camera at the same scale.
#include "engine/core/MonoBehaviour.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public MonoBehaviour {
    ENGINE_COMPONENT(Canvas)
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;
    int sortingOrder = 0;
    bool overrideSorting = false;
    std::string sortingLayerName = "Default";

    void Fields(FieldVisitor& f);

    bool IsRootCanvas() const;
    Canvas* RootCanvas() const;
    float ScaleFactor() const;
    // The order it draws in: its own when it is a root or overrides sorting, else its root's.
    int EffectiveSortingOrder() const;
    // The camera that sees it, or null for an overlay canvas (screen pixels are world units).
    Camera* EventCamera() const;
    // Lays a root canvas over the screen; done at wake, on enable and each frame.
    void Refresh();
    static void ForceUpdateCanvases();
    static std::vector<Canvas*> All();

    Canvas();
    ~Canvas() override;
    void Awake() override { Refresh(); }
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }
};

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

// Scales a canvas to fit a reference resolution.
class CanvasScaler : public MonoBehaviour {
    ENGINE_COMPONENT(CanvasScaler)
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.0f;  // 0 matches width, 1 height
    float scaleFactor = 1.0f;         // for constant pixel size
    float referencePixelsPerUnit = 100.0f;
    void Fields(FieldVisitor& f);
    float ComputeScaleFactor() const;
};

// Fades and switches off input for a part of the UI.
class CanvasGroup : public Behaviour {
    ENGINE_COMPONENT(CanvasGroup)
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    void Fields(FieldVisitor& f);

    // What the groups above an object (and on it) make of it.
    static float EffectiveAlpha(const Transform* t);
    static bool IsInteractable(const Transform* t);
    static bool BlocksRaycasts(const Transform* t);
};

}  // namespace engine
