/*
 * Walks transforms to destroy children or set layers, intersects a line with a plane, and keeps
 * the id counter that InsId and SetInsId share.
 */
#include "MiniFramework/Util.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/world/Animator.h"

namespace MiniFramework {

int Util::InsId() {
    return ++insId;
}

void Util::SetInsId(int value) {
    if (value > insId) insId = value;
}

void Util::RemoveAllChildren(engine::Transform* trs) {
    if (!trs) return;
    // Going downwards keeps the indices still to visit valid even if a child leaves the list at
    // once.
    for (int i = trs->ChildCount() - 1; i >= 0; --i) engine::Object::Destroy(trs->GetChild(i)->gameObject());
}

void Util::SetLayer(engine::Transform* trs, int layer) {
    if (!trs) return;
    trs->gameObject()->SetLayer(layer);
    for (int i = 0; i < trs->ChildCount(); ++i) SetLayer(trs->GetChild(i), layer);
}

float Util::GetClipLength(const engine::Animator* animator) {
    if (!animator || !animator->runtimeAnimatorController) return 0;
    const auto& clips = animator->runtimeAnimatorController->animationClips;
    return clips.empty() ? 0 : clips.front().length;
}

engine::Vector3 Util::GetIntersectWithLineAndPlane(engine::Vector3 point, engine::Vector3 direct,
                                                   engine::Vector3 planeNormal, engine::Vector3 planePoint) {
    engine::Vector3 d = direct.Normalized();
    // Divides out the normal's length. For point (0,5,0), direct (0,-2,0) and the plane y = 0, d
    // is (0,-1,0) and distance 5, giving the origin.
    float distance =
        engine::Vector3::Dot(planePoint - point, planeNormal) / engine::Vector3::Dot(d, planeNormal);
    return point + d * distance;
}

}  // namespace MiniFramework
