/*
 * Answers a component's questions through its game object, with fallbacks when there is none: a
 * null transform, an empty name and the tag "Untagged".
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::ObjectName() const {
    // Static because a reference to it is returned and has to outlive the call.
    static const std::string empty;
    return gameObject_ ? gameObject_->name : empty;
}

const std::string& Component::Tag() const {
    static const std::string untagged = "Untagged";
    return gameObject_ ? gameObject_->Tag() : untagged;
}

bool Component::CompareTag(const std::string& tag) const {
    return Tag() == tag;
}

void Behaviour::SetEnabled(bool enabled) {
    World::SetEnabled(this, enabled);
}

bool Behaviour::IsActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->ActiveInHierarchy();
}

}  // namespace engine
