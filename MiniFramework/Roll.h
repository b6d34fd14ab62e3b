#pragma once
// Scrolls its children sideways; a child that passes x = -200 is moved on by `space`, so a band of
// children wraps round.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/resources/ComponentRegistry.h"

class Roll : public engine::MonoBehaviour {
    ENGINE_COMPONENT(Roll)
    static constexpr float kWrapX = -200.0f;

    float speed = 3;
    engine::Vector3 deta{1, 0, 0};
    engine::Vector3 space{360, 0, 0};
    std::vector<engine::Ref<engine::Transform>> ts;

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) {
        f.Field("speed", speed);
        f.Field("deta", deta);
        f.Field("space", space);
    }
};
