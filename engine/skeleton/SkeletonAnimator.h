#pragma once
// Draws a skeletal figure and plays its animations. Without an Animator on its object it loops
// `animationName` on layer 0; an Animator there drives its layers instead (see Animator.h). Every frame
// it advances by the scaled delta times timeScale, applies the pose and updates world transforms.
//
// Template fields: "skeletonDataAsset": {"asset": "Skeletons/zhentan"}, "initialSkinName" ("default"),
// "animationName", "timeScale" (1), "color" (white), and the renderer's fields.
// Skeleton space: 1 unit is 100 pixels of a region, y up, the origin at the figure's feet.
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAsset.h"
#include "engine/world/Renderer.h"

namespace engine {

class SkeletonAnimator : public Renderer {
    ENGINE_COMPONENT(SkeletonAnimator)
    std::shared_ptr<SkeletonDataAsset> skeletonDataAsset;
    std::string initialSkinName = "default";
    std::string animationName;
    float timeScale = 1;
    Color color = Color::White();
    void Fields(FieldVisitor& f);

    // These load on first call, so another component's Awake may use them before the first frame. Null
    // (logged once) when the asset is missing or bad. Another asset, or ClearState, builds a new skeleton
    // and state: pointers taken before then are stale.
    Skeleton* GetSkeleton();
    AnimationState* GetState();
    std::shared_ptr<SkeletonDataAsset> DataAsset();

    // Advances the state by dt, applies it and updates the world transforms.
    void UpdateStep(float dt = 0);
    // Drops the loaded skeleton so that the next use builds it again from the current fields.
    void ClearState();
    Bounds GetBounds() const override;

    // What one slot draws this frame, in skeleton space (units); empty when the slot shows nothing.
    struct DrawItem {
        std::vector<Vector2> positions;  // skeleton space, units
        std::vector<Vector2> uvs;        // on the texture, v from the bottom
        std::vector<int> indices;
        std::shared_ptr<Texture> texture;
        Color color = Color::White();
    };
    // Slots in draw order; items reuse the vector's storage from call to call.
    void CollectDrawItems(std::vector<DrawItem>& items) const;

    // Every live animator, for the frame step.
    static std::vector<SkeletonAnimator*> All();
    // One frame of every animator not driven by an Animator (the engine calls it every frame).
    static void StepAll(float dt);

    SkeletonAnimator();
    ~SkeletonAnimator() override;

private:
    bool EnsureLoaded();
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    std::shared_ptr<SkeletonDataAsset> loadedFor_;
    bool failed_ = false;
    mutable std::vector<DrawItem> boundsItems_;  // kept so that bounds cost no allocation per frame
};

}  // namespace engine
