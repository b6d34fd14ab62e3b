#pragma once
// A handle to an engine object that reads as null once the object is destroyed.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// Thrown when a dead or empty Ref is dereferenced; hooks catch and log it, as the runtime does.
class NullReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj)
        : id_(obj ? static_cast<const Object*>(obj)->GetInstanceID() : 0),
          ptr_(obj),
          handle_(obj ? static_cast<const Object*>(obj)->Handle() : ObjectHandle{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return handle_.Alive() ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = Get();
        if (!p) throw NullReferenceError("the object has been destroyed or was never set");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNull() const { return Get() == nullptr; }
    // The id the handle was made from, even after the object is gone.
    uint64_t Id() const { return id_; }
    void Reset() { id_ = 0, ptr_ = nullptr, handle_ = {}; }

    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    uint64_t id_ = 0;
    T* ptr_ = nullptr;
    ObjectHandle handle_;
};

}  // namespace engine
