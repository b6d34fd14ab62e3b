#include "engine/skeleton/SkeletonAnimator.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<SkeletonAnimator*> g_animators;
}

SkeletonAnimator::SkeletonAnimator() {
    g_animators.push_back(this);
}

SkeletonAnimator::~SkeletonAnimator() {
    std::erase(g_animators, this);
}

std::vector<SkeletonAnimator*> SkeletonAnimator::All() {
    return g_animators;
}

void SkeletonAnimator::Fields(FieldVisitor& f) {
    RendererFields(f);
    f.Field("skeletonDataAsset", skeletonDataAsset);
    f.Field("initialSkinName", initialSkinName);
    f.Field("animationName", animationName);
    f.Field("timeScale", timeScale);
    f.Field("color", color);
}

bool SkeletonAnimator::EnsureLoaded() {
    return skeleton_ != nullptr;
}

Skeleton* SkeletonAnimator::GetSkeleton() {
    return EnsureLoaded() ? skeleton_.get() : nullptr;
}

AnimationState* SkeletonAnimator::GetState() {
    return EnsureLoaded() ? state_.get() : nullptr;
}

std::shared_ptr<SkeletonDataAsset> SkeletonAnimator::DataAsset() {
    return skeletonDataAsset;
}

void SkeletonAnimator::UpdateStep(float) {}

void SkeletonAnimator::ClearState() {
    skeleton_.reset();
    state_.reset();
    loadedFor_.reset();
    failed_ = false;
}

Bounds SkeletonAnimator::GetBounds() const {
    return Bounds();
}

void SkeletonAnimator::CollectDrawItems(std::vector<DrawItem>& items) const {
    items.clear();
}

void SkeletonAnimator::StepAll(float) {}

}  // namespace engine
