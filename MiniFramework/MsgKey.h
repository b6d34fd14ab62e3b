#pragma once
// A message name on the bus: an enum value together with its enum type, so that value 0 of one enum
// never reaches the listeners of value 0 of another.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace MiniFramework {

class MsgKey {
public:
    template <class E>
    requires std::is_enum_v<E> MsgKey(E value) : type_(&typeid(E)), value_(static_cast<int64_t>(value)) {}

    const std::type_info& Type() const { return *type_; }
    int64_t Value() const { return value_; }
    // "Msg 28" style text for log lines.
    std::string ToString() const;

    friend bool operator==(const MsgKey& a, const MsgKey& b) {
        return *a.type_ == *b.type_ && a.value_ == b.value_;
    }

private:
    const std::type_info* type_;
    int64_t value_;
};

}  // namespace MiniFramework

template <>
struct std::hash<MiniFramework::MsgKey> {
    size_t operator()(const MiniFramework::MsgKey& key) const noexcept {
        return std::type_index(key.Type()).hash_code() * 31u + std::hash<int64_t>()(key.Value());
    }
};
