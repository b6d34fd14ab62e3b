#pragma once
// A toast: a short text that rises 200 units in 1.5 s under the UI root and disappears, or disappears at
// once when the scene changes. Each call makes a new one; they do not queue.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/tween/Tween.h"

class MessageBox : public engine::MonoBehaviour {
    ENGINE_COMPONENT(MessageBox)
    static constexpr float kRise = 200.0f;
    static constexpr float kRiseSeconds = 1.5f;

    std::string message;
    engine::Tween MoveTween;

    // Shows a toast with the text (already in the player's language). Null (logged) when the template
    // or the UI root cannot be made.
    static MessageBox* Create(const std::string& message);

    // Sizes the toast, shows its text and starts the rise.
    void Init(engine::Vector2 size);
    // Stops the rise without completing it and removes the toast.
    void OnFree();

    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) { f.Field("message", message); }
};
