#pragma once
// The furniture reward after a level: args [furniture id]. A delivery car drives in with the next piece
// of the current floor and its coin price; a watched video grants the piece for free and takes the
// player home, where the furnishing screen reveals it.
#include <memory>

#include "MiniFramework/BaseView.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace engine {
class Animator;
class GameObject;
class Image;
}  // namespace engine

class ChangeFurnitureView : public BaseView {
    ENGINE_COMPONENT(ChangeFurnitureView)

public:
    static constexpr const char* kIconFolder = "UI/Texture/DressIcon/";
    static constexpr const char* kRunState = "run";
    static constexpr float kDriveSeconds = 0.5f;
    static constexpr float kPriceSeconds = 0.5f;

    engine::Ref<engine::Animator> CarAni;
    engine::Ref<engine::Transform> CarOrigin;
    engine::Ref<engine::Transform> CarFinal;
    engine::Tween CarMoveTween;
    engine::Tween PriceNodeTween;
    bool isClick = false;
    int RewardFurnitureId = 0;
    engine::Ref<engine::Transform> ItemNode;
    engine::Ref<engine::Transform> ItemPos;
    engine::Ref<engine::Transform> PriceNode;
    engine::Ref<engine::Text> OldPriceTxt;
    engine::Ref<engine::Transform> StarEffect;

    void Awake() override;
    // After the tweens have moved the car, so that the item never lags a frame behind it.
    void LateUpdate() override;
    void Init(const ViewArgs& args) override;
    void OnDestroy() override { BaseView::OnDestroy(); }

    void OnThanks(engine::GameObject*);
    void OnGet(engine::GameObject*);

    void Fields(engine::FieldVisitor&) {}

private:
    // Owns the piece, fills the home scene's hand-off and loads the home scene.
    void Grant();
    // The item's own scale from the template, which the furniture row's scale multiplies on each opening.
    engine::Vector3 itemBaseScale{1, 1, 1};
};
