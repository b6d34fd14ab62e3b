/*
 * Moves its object by local position and keeps two ways back: the start position taken in Awake
 * and the latest mark. Mark has to come before ResetToMark, because markScale starts at 0 and
 * would be restored as the view size.
 */
#include "MiniFramework/MapCamera.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

void MapCamera::Awake() {
    Ins = this;
    initPos = transform()->LocalPosition();
    if (!OwnCamera()) engine::Debug::LogWarning("MapCamera: no Camera on " + gameObject()->name);
}

engine::Camera* MapCamera::OwnCamera() const {
    return gameObject()->GetComponent<engine::Camera>();
}

void MapCamera::Mark() {
    markPos = transform()->LocalPosition();
    if (engine::Camera* camera = OwnCamera()) markScale = camera->orthographicSize;
}

void MapCamera::ResetToMark() {
    transform()->SetLocalPosition(markPos);
    if (engine::Camera* camera = OwnCamera()) camera->orthographicSize = markScale;
}

void MapCamera::Reset() {
    transform()->SetLocalPosition(initPos);
}

// Adds v as a step, not a target.
void MapCamera::Follow(engine::Vector3 v) {
    transform()->SetLocalPosition(transform()->LocalPosition() + v);
}
