#pragma once
// Scene-object helpers of the story framework, and the running id counter of level nodes.
#include "engine/core/Math.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace MiniFramework {

class Util {
public:
    Util() = delete;

    // The highest level-node id handed out or loaded so far.
    static inline int insId = 0;

    // A fresh node id: one more than any handed out or loaded (the first is 1).
    static int InsId();
    // A loaded node's id: raises the counter to it, never lowers it.
    static void SetInsId(int value);

    // Destroys every child object, from the last child to the first.
    static void RemoveAllChildren(engine::Transform* trs);
    // The object's render layer, and that of all its descendants.
    static void SetLayer(engine::Transform* trs, int layer);
    // Seconds of the first clip of the animator's controller; 0 without an animator, controller or clip.
    static float GetClipLength(const engine::Animator* animator);
    // Where the line through point along direct meets the plane.
    static engine::Vector3 GetIntersectWithLineAndPlane(engine::Vector3 point, engine::Vector3 direct,
                                                        engine::Vector3 planeNormal,
                                                        engine::Vector3 planePoint);
};

}  // namespace MiniFramework
