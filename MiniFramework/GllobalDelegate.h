#pragma once
// A bus (or timer) callback bound to the object whose handler it calls. The parameter list is the
// message's payload; GllobalDelegate<> takes none. Parameter types are plain values: each listener gets
// its own copy, so no listener can change what the next one receives.
//
//   GllobalDelegate<int, bool>(this, &HomeView::OnHomeCross)
//   GllobalDelegate<>(this, [this] { Refresh(); })
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "MiniFramework/GllobalDelegateBase.h"

namespace MiniFramework {

template <class... T>
class GllobalDelegate final : public GllobalDelegateBase {
    static_assert(
        (std::is_same_v<T, std::remove_cvref_t<T>> && ...),
        "payload types are plain values: write GllobalDelegate<std::string>, not <const std::string&>");

public:
    using Function = std::function<void(T...)>;

    GllobalDelegate() = default;

    // A handler method of the owner.
    template <class O, class H>
    requires std::is_member_function_pointer_v<H> GllobalDelegate(O* owner, H handler)
        : GllobalDelegateBase(OwnerKey::Of(owner)) {
        if (owner && handler)
            fn_ = [owner, handler](T... args) { std::invoke(handler, owner, std::move(args)...); };
    }

    // Any callable that belongs to the owner (it is dropped with the owner).
    template <class O, class F>
    requires(!std::is_member_function_pointer_v<std::decay_t<F>> &&
             std::is_invocable_v<std::decay_t<F>&, T...>) GllobalDelegate(O* owner, F&& fn)
        : GllobalDelegateBase(OwnerKey::Of(owner)), fn_(std::forward<F>(fn)) {}

    // A callable without an owner. Timers take it; the bus refuses it.
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, GllobalDelegate> &&
             std::is_invocable_v<std::decay_t<F>&, T...>) explicit GllobalDelegate(F&& fn)
        : fn_(std::forward<F>(fn)) {}

    bool HasHandler() const override { return static_cast<bool>(fn_); }
    std::string Signature() const override { return DescribeTypes({&typeid(T)...}); }

    // Calls the handler unless it is missing or its owner has been destroyed.
    void Invoke(const T&... args) const {
        if (!fn_) return;
        if (!Owner().IsEmpty() && !Owner().IsAlive()) return;
        fn_(args...);
    }

private:
    Function fn_;
};

}  // namespace MiniFramework
