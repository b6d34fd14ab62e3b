#pragma once
// On a resident's picture: a newly unlocked outfit part (body, hair or shoes) sparkles once where it
// shows on the character.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/world/Renderer.h"

class RoleDressChange : public engine::MonoBehaviour {
    ENGINE_COMPONENT(RoleDressChange)

public:
    static constexpr const char* kEffect = "Particles/xiao";
    static constexpr float kEffectSeconds = 10.0f;
    // The wardrobe's character layer, where hair and shoes sit closer to the body's centre.
    static constexpr int kCloseLayer = 5;

    // The character's renderer on this object.
    engine::Ref<engine::Renderer> mr;

    void Fields(engine::FieldVisitor&) {}

    void Start() override;
    void OnDestroy() override;

    void Handle(int layer);

private:
    bool subscribed_ = false;
};
