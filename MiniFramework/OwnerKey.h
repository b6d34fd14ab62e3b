#pragma once
// Who a callback belongs to. Engine objects are known by their instance id, which is never reused, so a
// destroyed owner can be told apart from a newer object at the same address; plain objects (the player
// state, services) by their address, and they stay alive for as long as they are registered.
#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"

namespace MiniFramework {

class OwnerKey {
public:
    OwnerKey() = default;

    template <class O>
    static OwnerKey Of(const O* owner) {
        OwnerKey key;
        if (!owner) return key;
        if constexpr (std::is_base_of_v<engine::Object, O>) {
            key.instanceId_ = static_cast<const engine::Object*>(owner)->GetInstanceID();
        } else if constexpr (std::is_polymorphic_v<O>) {
            key.address_ = dynamic_cast<const void*>(owner);  // the whole object, whatever base we were given
        } else {
            key.address_ = static_cast<const void*>(owner);
        }
        return key;
    }

    bool IsEmpty() const { return instanceId_ == 0 && address_ == nullptr; }
    // False once an engine owner has been destroyed (its Ref would read null).
    bool IsAlive() const {
        if (instanceId_ != 0) return engine::ObjectDB::IsAlive(instanceId_);
        return address_ != nullptr;
    }

    friend bool operator==(const OwnerKey&, const OwnerKey&) = default;

private:
    uint64_t instanceId_ = 0;
    const void* address_ = nullptr;
};

}  // namespace MiniFramework
