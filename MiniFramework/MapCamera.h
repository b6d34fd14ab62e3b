#pragma once
// Keeps the mark of its camera's view for a revive: marked when a choice starts recording, put back
// when the choice is offered again.
#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/world/Camera.h"

class MapCamera : public engine::MonoBehaviour {
    ENGINE_COMPONENT(MapCamera)
    static inline engine::Ref<MapCamera> Ins;

    engine::Vector3 initPos;
    engine::Vector3 markPos;
    float markScale = 0;

    void Awake() override;
    void Mark();
    void ResetToMark();
    // Back to the position it was created at (the view size stays).
    void Reset();
    void Follow(engine::Vector3 v);

private:
    engine::Camera* OwnCamera() const;
};
