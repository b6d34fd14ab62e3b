#pragma once
// A piece of furniture on a home floor: shows the piece as owned or not from the saved home, and plays
// its reveal when the piece is bought or granted. Every reveal lasts a second and ends with one end
// message, which the decoration screen waits for.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/world/Renderer.h"
#include "engine/world/Texture2D.h"

enum class FurnitureChangeType { ScaleTo = 0, FadeTo = 1, ImmediatelyTo = 2 };
enum class FurnitureAdjustType { Maintain = 0, Left = 1, Right = 2 };

class Furniture : public engine::MonoBehaviour {
    ENGINE_COMPONENT(Furniture)

public:
    // The screen the floors were laid out for; wider screens spread the pieces marked Left or Right.
    static constexpr float OriginalWidth = 1125.0f;
    static constexpr float OriginalHight = 2436.0f;
    static constexpr float kRevealSeconds = 1.0f;
    static constexpr const char* kEffect = "Particles/FurnitureEffect";
    static constexpr float kEffectScale = 5.0f;
    static constexpr float kEffectSeconds = 3.0f;
    static constexpr const char* kSound = "SFX:get";
    // Where the floor's resident stands to use a key piece.
    static constexpr const char* kNpcAniPos = "NpcAniPos";

    int FurnitureId = 0;
    engine::Ref<engine::Transform> Node;
    engine::Tween FurnitureShowTween;
    engine::Tween FurnitureFadeTween;
    engine::Tween FurnitureImmediatelyTween;
    FurnitureChangeType ChangeType = FurnitureChangeType::ScaleTo;
    engine::Ref<engine::GameObject> OldFurnitureNode;
    engine::Ref<engine::GameObject> NewFurnitureNode;
    std::shared_ptr<engine::Texture2D> OldSprite;
    std::shared_ptr<engine::Texture2D> NewSprite;
    engine::Ref<engine::SpriteRenderer> SpRender;
    bool IsEffectPlus = false;
    FurnitureAdjustType AdjustType = FurnitureAdjustType::Maintain;
    float changeValue = 0;

    void Fields(engine::FieldVisitor& f) {
        f.Field("FurnitureId", FurnitureId);
        f.Field("ChangeType", ChangeType);
        f.Field("OldFurnitureNode", OldFurnitureNode);
        f.Field("NewFurnitureNode", NewFurnitureNode);
        f.Field("OldSprite", OldSprite);
        f.Field("NewSprite", NewSprite);
        f.Field("SpRender", SpRender);
        f.Field("IsEffectPlus", IsEffectPlus);
        f.Field("AdjustType", AdjustType);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ResetScale();
    // The not-yet-owned look.
    void Reset();
    void OnChangeFurniture(int id, bool isUnlocked);
    void OnHideFurniture(int id);

    // The cross-fade's position: 0 shows the source picture, 1 the target.
    float ChangeValue() const;
    void SetChangeValue(float value);

private:
    // The owned look.
    void ShowOwned();
    void SetTexture(const char* property, const std::shared_ptr<engine::Texture2D>& texture);
    void PlayRevealEffect();
};
