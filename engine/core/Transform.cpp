/*
 * Stores placement relative to the parent and works out world values on each call by walking up
 * the parent chain, with nothing cached. World setters convert back to local values and then call
 * OnLocalChanged, so derived transforms can react. Sibling order lives in the parent's child list
 * or, for a root, in its scene's root list.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    OnLocalChanged();
}

void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.Normalized();
    OnLocalChanged();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    OnLocalChanged();
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    Matrix4x4 m = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    // Each ancestor multiplies from the left, so a point passes through the nearest parent first
    // and the root last.
    for (const Transform* p = parent_; p; p = p->parent_)
        m = Matrix4x4::TRS(p->localPosition_, p->localRotation_, p->localScale_) * m;
    return m;
}

// Under an unrotated root at (10,0,0) with scale 2, local (1,0,0) gives (12,0,0).
Vector3 Transform::Position() const {
    return parent_ ? parent_->LocalToWorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    OnLocalChanged();
}

Quaternion Transform::Rotation() const {
    Quaternion q = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRotation_ = parent_ ? (parent_->Rotation().Inverse() * q).Normalized() : q.Normalized();
    OnLocalChanged();
}

Vector3 Transform::LossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

// A local delta is rotated but not scaled, so its length is in world units.
void Transform::Translate(Vector3 delta, bool worldSpace) {
    if (worldSpace)
        SetPosition(Position() + delta);
    else
        SetPosition(Position() + TransformDirection(delta));
}

// Multiplying on the left turns about world axes, on the right about the transform's own.
void Transform::Rotate(Vector3 euler, bool worldSpace) {
    Quaternion r = Quaternion::Euler(euler);
    if (worldSpace)
        SetRotation(r * Rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    World::SetParent(this, parent, worldPositionStays);
}

Transform* Transform::Root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

// A transform counts as a child of itself; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

size_t& SiblingSlot::operator()(Transform* t) const {
    return t->siblingSlot_;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_.At(static_cast<size_t>(index));
}

// Empty steps are skipped, so "a//b" equals "a/b" and an empty path returns this transform. The
// first match at each step is final: if two children are named "a" and only the second has "b",
// "a/b" gives null.
Transform* Transform::Find(const std::string& path) const {
    const Transform* t = this;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            const Transform* next = nullptr;
            for (Transform* c : t->children_.Items())
                if (!c->gameObject()->IsDestroying() && c->gameObject()->name == part) {
                    next = c;
                    break;
                }
            if (!next) return nullptr;
            t = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(t);
}

// Returns 0 both for the first sibling and for a transform that is in no list.
int Transform::GetSiblingIndex() const {
    auto* self = const_cast<Transform*>(this);
    size_t index = SlotList<Transform, SiblingSlot>::kNone;
    if (parent_) {
        index = parent_->children_.IndexOf(self);
    } else if (GameObject* go = gameObject(); go && go->scene()) {
        index = go->scene()->RootIndexOf(go);
    }
    return index == SlotList<Transform, SiblingSlot>::kNone ? 0 : static_cast<int>(index);
}

void Transform::SetSiblingIndex(int index) {
    const size_t at = index < 0 ? 0 : static_cast<size_t>(index);
    if (parent_) {
        parent_->children_.Move(this, at);
    } else if (GameObject* go = gameObject(); go && go->scene()) {
        go->scene()->MoveRoot(go, at);
    }
    OnParentChanged();
}

void Transform::SetAsLastSibling() {
    // Larger than any real sibling count yet within int; Move clamps it to the last position.
    SetSiblingIndex(1 << 30);
}

std::string Transform::HierarchyPath() const {
    std::string path = gameObject()->name;
    for (const Transform* p = parent_; p; p = p->parent_) path = p->gameObject()->name + "/" + path;
    return path;
}

// Writes the fields directly, so OnLocalChanged is not called; parent and children are left alone.
void Transform::CopyFrom(const Transform& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
}

}  // namespace engine
