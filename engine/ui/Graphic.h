#pragma once
// What the UI draws: images, raw textures and texts, each filling its rect transform with a colour.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Material.h"
#include "engine/world/Sprite.h"

namespace engine {

class Canvas;
class Camera;

class Graphic : public MonoBehaviour {
public:
    Color color = Color::White();
    std::shared_ptr<Material> material;  // null: the default UI material
    bool raycastTarget = true;

    RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }
    // The nearest enabled canvas above it (or on it).
    Canvas* canvas() const;
    // Whether a screen point falls on it as the given camera sees it (null camera: overlay pixels).
    virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;
    // The colour it is drawn with: its own times its tint, times the alpha of the canvas groups above it.
    Color DrawColor() const;
    // The tint multiplies `color` when drawn (white: none); a button's states set it, so that the colour a
    // template or code gave the graphic is never lost.
    Color TintColor() const { return tint_; }
    void SetTintColor(Color c);
    // Set the tint (all of it, or its colour only) and the tint's alpha; the fade itself is instant.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    void SetAllDirty() { ++revision_; }
    uint64_t Revision() const { return revision_; }
    void GraphicFields(FieldVisitor& f);

    static std::vector<Graphic*> All();

protected:
    Graphic();
    ~Graphic() override;

private:
    uint64_t revision_ = 0;
    Color tint_ = Color::White();
};

// Screen point inside a rect transform, as a camera sees it (null camera: overlay screen pixels).
bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, const Camera* camera);
// The point in the rect transform's own space under a screen point; false when its plane is not hit.
bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* camera,
                                        Vector2& localPoint);
bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* camera,
                                        Vector3& worldPoint);
Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic {
    ENGINE_COMPONENT(Image)
    std::shared_ptr<Sprite> sprite;
    std::shared_ptr<Sprite> overrideSprite;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float alphaHitTestMinimumThreshold = 0;

    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float v);
    std::shared_ptr<Sprite> ActiveSprite() const { return overrideSprite ? overrideSprite : sprite; }
    // Sizes the rect to the sprite's pixels.
    void SetNativeSize();
    void Fields(FieldVisitor& f);

private:
    float fillAmount_ = 1.0f;
};

class RawImage : public Graphic {
    ENGINE_COMPONENT(RawImage)
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};
    void SetNativeSize();
    void Fields(FieldVisitor& f);
};

}  // namespace engine
