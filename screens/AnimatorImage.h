#pragma once
// Shows the frames of its object's Animator on the object's UI Image, as the Animator does on a
// SpriteRenderer in the world: screens can then animate pictures with the same controllers.
#include "engine/core/MonoBehaviour.h"
#include "engine/resources/ComponentRegistry.h"

class AnimatorImage : public engine::MonoBehaviour {
    ENGINE_COMPONENT(AnimatorImage)

public:
    void LateUpdate() override;
    // The frame the base layer's state is due to show, put on the Image now.
    void Apply();

    void Fields(engine::FieldVisitor&) {}
};
