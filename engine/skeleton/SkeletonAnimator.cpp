/*
 * Plays a skeletal figure as a component: it builds a runtime skeleton and animation state from a
 * data asset on first need, advances them each step and turns the posed slots into textured
 * triangles. Access to the skeleton, the state or the asset goes through EnsureLoaded, so swapping
 * the asset rebuilds both at the next use. A step runs Update, Apply and UpdateWorldTransform in
 * that order, and CollectDrawItems then reads the resulting bone matrices. Live instances register
 * themselves in one global list, which StepAll walks.
 */
#include "engine/skeleton/SkeletonAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/world/Animator.h"

namespace engine {
namespace {
// Non-owning pointers: the constructor adds an instance and the destructor removes it.
std::vector<SkeletonAnimator*> g_animators;
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
}  // namespace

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

// Returns true only when a skeleton built from the current asset exists. loadedFor_ records the
// asset of the last attempt, good or bad, so a changed pointer is what triggers another load.
bool SkeletonAnimator::EnsureLoaded() {
    if (skeleton_ && loadedFor_ == skeletonDataAsset) return true;
    // A failed load is reported once, until someone gives it another asset.
    if (failed_ && loadedFor_ == skeletonDataAsset) return false;
    skeleton_.reset();
    state_.reset();
    loadedFor_ = skeletonDataAsset;
    // Assume failure until the end, so the early return below leaves the attempt marked as failed.
    failed_ = true;
    std::string who = "SkeletonAnimator on " + (gameObject() ? ObjectName() : std::string("(no object)"));
    if (!skeletonDataAsset || !skeletonDataAsset->data) {
        Debug::LogError(who + ": no skeleton data (the skeleton asset is missing or could not be read)");
        return false;
    }
    const auto& data = skeletonDataAsset->data;
    skeleton_ = std::make_unique<Skeleton>(data);
    // An unknown skin is logged but does not fail the load; the figure keeps the skin it was built
    // with.
    if (!initialSkinName.empty() && initialSkinName != "default") {
        if (auto skin = data->FindSkin(initialSkinName))
            skeleton_->SetSkin(skin);
        else
            Debug::LogError(who + ": no skin \"" + initialSkinName + "\" in " + skeletonDataAsset->name);
    }
    state_ = std::make_unique<AnimationState>(data);
    if (!animationName.empty()) state_->SetAnimation(0, animationName, true);  // logs a missing one
    failed_ = false;
    // Pose at once, so that drawing or measuring before the first step already finds valid bone
    // matrices.
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
    return true;
}

Skeleton* SkeletonAnimator::GetSkeleton() {
    return EnsureLoaded() ? skeleton_.get() : nullptr;
}

AnimationState* SkeletonAnimator::GetState() {
    return EnsureLoaded() ? state_.get() : nullptr;
}

std::shared_ptr<SkeletonDataAsset> SkeletonAnimator::DataAsset() {
    return EnsureLoaded() ? skeletonDataAsset : nullptr;
}

void SkeletonAnimator::UpdateStep(float dt) {
    if (!EnsureLoaded()) return;
    // With a zero step the clock stays put, but the pose is still applied again, which picks up
    // changes made to the state.
    if (dt != 0) state_->Update(dt);
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
}

// Forgetting loadedFor_ and the failure flag makes the next use load afresh, even from the same
// asset.
void SkeletonAnimator::ClearState() {
    skeleton_.reset();
    state_.reset();
    loadedFor_.reset();
    failed_ = false;
}

// Fills items in slot order, which is the draw order, with positions in the object's local space.
// It never loads: without a skeleton the list ends up empty.
void SkeletonAnimator::CollectDrawItems(std::vector<DrawItem>& items) const {
    size_t used = 0;
    if (skeleton_) {
        for (const Slot& slot : skeleton_->slots) {
            const Attachment* att = slot.attachment.get();
            if (!att) continue;
            // The slot's own material wins if it has a texture; otherwise the attachment's is
            // used.
            std::shared_ptr<Texture> texture = slot.material ? slot.material->MainTexture() : nullptr;
            if (!texture) {
                auto m = att->GetMaterial();
                texture = m ? m->MainTexture() : nullptr;
            }
            if (!texture) continue;
            const Bone& bone = skeleton_->bones[static_cast<size_t>(slot.data->bone)];
            auto toWorld = [&bone](float x, float y) {
                return Vector2{bone.a * x + bone.b * y + bone.worldX, bone.c * x + bone.d * y + bone.worldY};
            };
            // Reuse old entries to keep their buffers. used advances only once an item is
            // complete, so a mesh skipped halfway leaves its entry to the next slot or to the
            // final resize.
            if (used == items.size()) items.emplace_back();
            DrawItem& item = items[used];
            item.positions.clear();
            item.uvs.clear();
            item.indices.clear();
            item.texture = std::move(texture);
            item.color = color * slot.color;
            if (att->Type() == AttachmentType::Region) {
                const auto* r = static_cast<const RegionAttachment*>(att);
                // Scale, then rotate, then offset, all before the bone transform. With width 2,
                // height 4, scale 1 and rotation 90, the bottom left corner (-1, -2) turns to (2,
                // -1) before x and y are added.
                float rad = r->rotation * kDegToRad, cs = std::cos(rad), sn = std::sin(rad);
                float hw = r->width * 0.5f * r->scaleX, hh = r->height * 0.5f * r->scaleY;
                // Bottom left, top left, top right, bottom right.
                const float corners[4][2] = {{-hw, -hh}, {-hw, hh}, {hw, hh}, {hw, -hh}};
                for (const auto& c : corners)
                    item.positions.push_back(
                        toWorld(r->x + cs * c[0] - sn * c[1], r->y + sn * c[0] + cs * c[1]));
                float u = 0, v = 0, u2 = 1, v2 = 1;
                if (r->region) {
                    u = r->region->u;
                    v = r->region->v;
                    u2 = r->region->u2;
                    v2 = r->region->v2;
                }
                // Same order as the corners; the two triangles share the diagonal from 0 to 2.
                item.uvs = {{u, v}, {u, v2}, {u2, v2}, {u2, v}};
                item.indices = {0, 1, 2, 0, 2, 3};
            } else {
                const auto* m = static_cast<const MeshAttachment*>(att);
                if (!m->vertices || !m->triangles) continue;
                const auto& verts = *m->vertices;
                size_t count = verts.size() / 2;
                if (m->uvs.size() < count * 2) continue;
                for (size_t i = 0; i < count; ++i) {
                    item.positions.push_back(toWorld(verts[i * 2], verts[i * 2 + 1]));
                    item.uvs.push_back({m->uvs[i * 2], m->uvs[i * 2 + 1]});
                }
                for (int i : *m->triangles)
                    if (i >= 0 && static_cast<size_t>(i) < count) item.indices.push_back(i);
                // Keep whole triangles only: 7 indices become 6.
                item.indices.resize(item.indices.size() / 3 * 3);
            }
            ++used;
        }
    }
    items.resize(used);
}

Bounds SkeletonAnimator::GetBounds() const {
    Transform* t = transform();
    Vector3 origin = t ? t->Position() : Vector3::Zero();
    // Bounds may be asked for before the first step, so this const query can trigger the load.
    auto* self = const_cast<SkeletonAnimator*>(this);
    if (!t || !self->EnsureLoaded()) return Bounds(origin, Vector3::Zero());
    CollectDrawItems(boundsItems_);
    Matrix4x4 m = t->LocalToWorldMatrix();
    bool any = false;
    Bounds b(origin, Vector3::Zero());
    for (const auto& item : boundsItems_)
        for (Vector2 p : item.positions) {
            Vector3 w = m.MultiplyPoint3x4({p.x, p.y, 0});
            // The first point replaces the starting box, so a figure drawn away from its origin
            // does not have the origin stretched into its bounds.
            if (!any) b = Bounds(w, Vector3::Zero());
            b.Encapsulate(w);
            any = true;
        }
    return b;
}

void SkeletonAnimator::StepAll(float dt) {
    // All returns a copy, so an animator created during the pass cannot invalidate this loop; it
    // is first stepped on the next pass.
    for (SkeletonAnimator* a : All()) {
        if (!a->IsActiveAndEnabled() || a->IsDestroying()) continue;
        // An Animator on the object is the clock; it poses the figure when it moves.
        if (auto* animator = a->GetComponent<Animator>();
            animator && animator->IsActiveAndEnabled() && animator->runtimeAnimatorController)
            continue;
        a->UpdateStep(dt * a->timeScale);
    }
}

}  // namespace engine
