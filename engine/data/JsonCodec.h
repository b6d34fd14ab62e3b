/*
 * Converts C++ values to and from ordered JSON through JsonCodec<T>, which the compiler picks by
 * type. Containers and optionals hand each element to the codec of its own type, and a type with
 * no specialization goes to the free functions that the macro at the end generates. A read returns
 * false on the first mismatch: the innermost codec sets the message, and each enclosing level puts
 * its own step in front of the path while the calls unwind. Containers build a new value and
 * assign it only on success, whereas records are filled in place, so a failed record read can
 * leave its earlier members changed.
 */
#pragma once
// How each kind of value maps to JSON, and ENGINE_JSON_RECORD, which binds a plain struct:
//
//     struct Reward { std::string id; int amount = 0; };
//     ENGINE_JSON_RECORD(Reward, id, amount)
//
// placed after the struct in the struct's own namespace (it is found by argument-dependent lookup).
// Members are written in the order named.
// Supported members: bool, integers, enums (as their number), float, double, std::string, records,
// std::vector, std::array, std::optional (null when empty), OrderedMap<std::string, V> (an object)
// and nlohmann::ordered_json (kept as it is).
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/OrderedMap.h"

namespace engine {

// Where reading failed ("items[2].count") and why.
struct JsonError {
    // Grows from the inside out: a bad count in the third item becomes ".count", then "[2].count",
    // then ".items[2].count". The readers prepend to whatever is already here, so start each
    // top-level read with a fresh JsonError.
    std::string path;
    std::string message;
};

namespace detail {
using JsonValue = nlohmann::ordered_json;

// The readers return this result as their own, so it has to be false for a mismatch to count as a
// failure.
bool JsonTypeError(JsonError& error, std::string_view expected, const JsonValue& got);
// Floats are written from their own shortest text, so 0.1f is 0.1 in the file.
void JsonWriteFloating(JsonValue& json, double value, bool isFloat);
bool JsonReadFloating(const JsonValue& json, double& out, JsonError& error);

// Range check without mixed-sign comparison. Negative values are settled first: an unsigned T
// refuses them, a signed T compares them with its minimum as int64_t. For int8_t, -129 fails
// against -128 and 200 fails against 127.
template <class T, class V>
bool JsonFitsInteger(V value) {
    if constexpr (std::is_signed_v<V>) {
        if (value < 0) {
            if constexpr (!std::is_signed_v<T>)
                return false;
            else
                return static_cast<std::int64_t>(value) >=
                       static_cast<std::int64_t>(std::numeric_limits<T>::min());
        }
    }
    // Only non-negative values get here, so neither cast can wrap.
    return static_cast<std::uint64_t>(value) <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
}
}  // namespace detail

// Records bound with ENGINE_JSON_RECORD; the macro's functions are found by argument-dependent lookup.
template <class T>
concept JsonRecord = requires(nlohmann::ordered_json& json, const T& in, T& out, JsonError& error) {
    // Both directions must exist, and the reader has to accept a const document; a type with just
    // a writer does not satisfy the concept.
    EngineJsonWrite(json, in);
    { EngineJsonRead(std::as_const(json), out, error) } -> std::same_as<bool>;
};

// Fallback for types that no specialization below matches. An unbound type, such as a raw pointer,
// stops at the static_assert with a readable message.
template <class T>
struct JsonCodec {
    static_assert(JsonRecord<T>, "no JSON binding for this type: declare it with ENGINE_JSON_RECORD");
    static void Write(nlohmann::ordered_json& json, const T& value) { EngineJsonWrite(json, value); }
    static bool Read(const nlohmann::ordered_json& json, T& value, JsonError& error) {
        return EngineJsonRead(json, value, error);
    }
};

// Kept apart from the integers because bool is an integral type too. The numbers 0 and 1 are
// refused when reading.
template <>
struct JsonCodec<bool> {
    static void Write(nlohmann::ordered_json& json, bool value) { json = value; }
    static bool Read(const nlohmann::ordered_json& json, bool& value, JsonError& error) {
        if (!json.is_boolean()) return detail::JsonTypeError(error, "true or false", json);
        value = json.get<bool>();
        return true;
    }
};

// Accepts all three number forms the JSON library keeps (unsigned, signed, floating) and sends
// each through Store, so the range rule is the same for all. On failure the value stays as it was.
template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct JsonCodec<T> {
    static void Write(nlohmann::ordered_json& json, T value) {
        // Widening by signedness keeps a uint64_t above the int64_t maximum positive.
        if constexpr (std::is_signed_v<T>)
            json = static_cast<std::int64_t>(value);
        else
            json = static_cast<std::uint64_t>(value);
    }
    static bool Read(const nlohmann::ordered_json& json, T& value, JsonError& error) {
        // Must come before the signed test: is_number_integer is also true for unsigned numbers,
        // and 18446744073709551615 fetched as int64_t would turn into -1.
        if (json.is_number_unsigned()) return Store(json.get<std::uint64_t>(), value, error, json);
        if (json.is_number_integer()) return Store(json.get<std::int64_t>(), value, error, json);
        if (json.is_number_float()) {
            // 3.0 is an integer written by a tool that only knows doubles; 3.5 is not.
            double d = json.get<double>();
            // Infinity equals its own truncation, so it needs the separate finite test.
            if (!std::isfinite(d) || std::trunc(d) != d)
                return detail::JsonTypeError(error, "an integer", json);
            if (d < 0) {
                // Casting a double outside the target range is undefined, so the bounds are
                // checked before the cast. -2^63 itself fits int64_t, hence the strict comparison;
                // 2^64 does not fit uint64_t, so the upper test below includes it.
                if (d < -9223372036854775808.0) return OutOfRange(error, json);
                return Store(static_cast<std::int64_t>(d), value, error, json);
            }
            if (d >= 18446744073709551616.0) return OutOfRange(error, json);
            return Store(static_cast<std::uint64_t>(d), value, error, json);
        }
        return detail::JsonTypeError(error, "an integer", json);
    }

private:
    // Last step of every successful integer read. The value is assigned only after the check, so
    // 300 read into an int8_t reports an error and changes nothing.
    template <class V>
    static bool Store(V number, T& value, JsonError& error, const nlohmann::ordered_json& json) {
        if (!detail::JsonFitsInteger<T>(number)) return OutOfRange(error, json);
        value = static_cast<T>(number);
        return true;
    }
    static bool OutOfRange(JsonError& error, const nlohmann::ordered_json& json) {
        error.message = "number " + json.dump() + " is out of range";
        return false;
    }
};

template <class T>
requires std::is_floating_point_v<T>
struct JsonCodec<T> {
    static void Write(nlohmann::ordered_json& json, T value) {
        detail::JsonWriteFloating(json, static_cast<double>(value), std::is_same_v<T, float>);
    }
    static bool Read(const nlohmann::ordered_json& json, T& value, JsonError& error) {
        double d = 0;
        if (!detail::JsonReadFloating(json, d, error)) return false;
        // The clamp is needed because converting a finite double beyond the float range is
        // undefined. The largest float, written as 3.4028235e+38, is slightly above that float
        // when read as a double and must come back as the same float.
        if constexpr (std::is_same_v<T, float>) {
            // Past the float range: the largest float up to the rounding midpoint, infinity beyond.
            constexpr double kMax = std::numeric_limits<float>::max();
            // The largest float is 2^128 - 2^104, so halfway to 2^128 lies 2^103 above it. The
            // midpoint itself goes to infinity, as rounding to even would do.
            constexpr double kMidpoint = kMax + 0x1p103;
            if (std::isfinite(d) && std::fabs(d) > kMax)
                d = std::copysign(std::fabs(d) < kMidpoint ? kMax : std::numeric_limits<double>::infinity(),
                                  d);
        }
        value = static_cast<T>(d);
        return true;
    }
};

// Reuses the codec of the underlying type, so only that type's range is checked. With uint8_t
// underneath, 300 is refused, while 200 is accepted even if no enumerator has that number.
template <class T>
requires std::is_enum_v<T>
struct JsonCodec<T> {
    using Underlying = std::underlying_type_t<T>;
    static void Write(nlohmann::ordered_json& json, T value) {
        JsonCodec<Underlying>::Write(json, static_cast<Underlying>(value));
    }
    static bool Read(const nlohmann::ordered_json& json, T& value, JsonError& error) {
        Underlying number{};
        if (!JsonCodec<Underlying>::Read(json, number, error)) return false;
        value = static_cast<T>(number);
        return true;
    }
};

template <>
struct JsonCodec<std::string> {
    static void Write(nlohmann::ordered_json& json, const std::string& value) { json = value; }
    static bool Read(const nlohmann::ordered_json& json, std::string& value, JsonError& error) {
        if (!json.is_string()) return detail::JsonTypeError(error, "a string", json);
        value = json.get<std::string>();
        return true;
    }
};

// Copies the whole subtree and accepts any kind of value, null included, so this read cannot
// report an error.
template <>
struct JsonCodec<nlohmann::ordered_json> {
    static void Write(nlohmann::ordered_json& json, const nlohmann::ordered_json& value) { json = value; }
    static bool Read(const nlohmann::ordered_json& json, nlohmann::ordered_json& value, JsonError&) {
        value = json;
        return true;
    }
};

// Writing appends a null element and lets the item's codec overwrite it; an empty vector still
// becomes an empty array. Reading replaces the old contents, and each item starts from T{}, so
// members missing from an item get their defaults, not values from the former element.
template <class T>
struct JsonCodec<std::vector<T>> {
    static void Write(nlohmann::ordered_json& json, const std::vector<T>& value) {
        json = nlohmann::ordered_json::array();
        for (const T& item : value) JsonCodec<T>::Write(json.emplace_back(), item);
    }
    static bool Read(const nlohmann::ordered_json& json, std::vector<T>& value, JsonError& error) {
        if (!json.is_array()) return detail::JsonTypeError(error, "an array", json);
        std::vector<T> items;
        items.reserve(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            T item{};
            if (!JsonCodec<T>::Read(json[i], item, error)) {
                error.path = "[" + std::to_string(i) + "]" + error.path;
                return false;
            }
            items.push_back(std::move(item));
        }
        value = std::move(items);
        return true;
    }
};

// The length has to match N exactly; shorter and longer arrays are both refused.
template <class T, size_t N>
struct JsonCodec<std::array<T, N>> {
    static void Write(nlohmann::ordered_json& json, const std::array<T, N>& value) {
        json = nlohmann::ordered_json::array();
        for (const T& item : value) JsonCodec<T>::Write(json.emplace_back(), item);
    }
    static bool Read(const nlohmann::ordered_json& json, std::array<T, N>& value, JsonError& error) {
        if (!json.is_array() || json.size() != N)
            return detail::JsonTypeError(error, "an array of " + std::to_string(N) + " items", json);
        // Starts from the current elements, unlike the vector codec, so a record element keeps the
        // members its JSON object does not mention.
        std::array<T, N> items = value;
        for (size_t i = 0; i < N; ++i) {
            if (!JsonCodec<T>::Read(json[i], items[i], error)) {
                error.path = "[" + std::to_string(i) + "]" + error.path;
                return false;
            }
        }
        value = std::move(items);
        return true;
    }
};

// Null and empty stand for each other. For that reason an optional holding a JSON null is written
// as null and comes back empty.
template <class T>
struct JsonCodec<std::optional<T>> {
    static void Write(nlohmann::ordered_json& json, const std::optional<T>& value) {
        if (value)
            JsonCodec<T>::Write(json, *value);
        else
            json = nullptr;
    }
    static bool Read(const nlohmann::ordered_json& json, std::optional<T>& value, JsonError& error) {
        if (json.is_null()) {
            value.reset();
            return true;
        }
        // A present value is the starting point, so an object with a few members updates just
        // those; an empty optional starts from defaults.
        T item = value ? *value : T{};
        if (!JsonCodec<T>::Read(json, item, error)) return false;
        value = std::move(item);
        return true;
    }
};

// Keys are written in the map's iteration order, which ordered_json preserves. Reading builds a
// new map in document order, so keys absent from the JSON are gone afterwards.
template <class V, class Hash, class Equal>
struct JsonCodec<OrderedMap<std::string, V, Hash, Equal>> {
    using Map = OrderedMap<std::string, V, Hash, Equal>;
    static void Write(nlohmann::ordered_json& json, const Map& value) {
        json = nlohmann::ordered_json::object();
        for (const auto& [key, item] : value) JsonCodec<V>::Write(json[key], item);
    }
    static bool Read(const nlohmann::ordered_json& json, Map& value, JsonError& error) {
        if (!json.is_object()) return detail::JsonTypeError(error, "an object", json);
        Map items;
        for (const auto& [key, itemJson] : json.items()) {
            V item{};
            if (!JsonCodec<V>::Read(itemJson, item, error)) {
                // The key is inserted without quoting, so a key containing a dot looks like nested
                // members in the path.
                error.path = "." + key + error.path;
                return false;
            }
            items[key] = std::move(item);
        }
        value = std::move(items);
        return true;
    }
};

namespace detail {
// A member absent from the text keeps the value it has.
template <class T>
bool JsonReadMember(const nlohmann::ordered_json& json, const char* name, T& member, JsonError& error) {
    // Lookup goes from member to JSON, so extra keys in the object are ignored. An explicit null
    // is not absence: it reaches the codec, where an int refuses it and an optional becomes empty.
    auto it = json.find(name);
    if (it == json.end()) return true;
    if (JsonCodec<T>::Read(*it, member, error)) return true;
    error.path = std::string(".") + name + error.path;
    return false;
}
}  // namespace detail

}  // namespace engine

// Calls macro(member) for each member name (up to 256).
#define ENGINE_JSON_PARENS ()
// Every level rescans its argument four times, giving 4 * 4 * 4 * 4 = 256 innermost passes. Each
// pass lets one postponed step run, which is where the member limit comes from.
#define ENGINE_JSON_EXPAND(...) \
    ENGINE_JSON_EXPAND4(ENGINE_JSON_EXPAND4(ENGINE_JSON_EXPAND4(ENGINE_JSON_EXPAND4(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND4(...) \
    ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND3(...) \
    ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND2(...) \
    ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND1(...) __VA_ARGS__
// The __VA_OPT__ makes an empty member list expand to nothing; otherwise the step would call the
// macro once with an empty name.
#define ENGINE_JSON_FOR_EACH(macro, ...) \
    __VA_OPT__(ENGINE_JSON_EXPAND(ENGINE_JSON_FOR_EACH_STEP(macro, __VA_ARGS__)))
// Handles one name and postpones the rest. With (m, a, b) the first pass gives m(a) and leaves
// AGAIN separated from its parentheses; the next pass joins them and gives m(b), after which the
// empty rest ends the chain.
#define ENGINE_JSON_FOR_EACH_STEP(macro, first, ...) \
    macro(first) __VA_OPT__(ENGINE_JSON_FOR_EACH_AGAIN ENGINE_JSON_PARENS(macro, __VA_ARGS__))
// Yields the step's name indirectly, because the preprocessor will not expand a macro again inside
// its own expansion.
#define ENGINE_JSON_FOR_EACH_AGAIN() ENGINE_JSON_FOR_EACH_STEP

// The decltype has no extra parentheses on purpose: it then gives the declared member type, while
// a parenthesized form would give a const reference that matches no codec.
#define ENGINE_JSON_WRITE_MEMBER(member) \
    ::engine::JsonCodec<decltype(engineValue.member)>::Write(engineJson[#member], engineValue.member);
#define ENGINE_JSON_READ_MEMBER(member) \
    if (!::engine::detail::JsonReadMember(engineJson, #member, engineValue.member, engineError)) return false;

// The parameter names are fixed because the two member macros refer to them. Names are fully
// qualified since the expansion lands in the struct's namespace, and the functions are inline so
// that several source files may include the same binding. A record without members is written as
// an empty object.
#define ENGINE_JSON_RECORD(Type, ...)                                                                  \
    [[maybe_unused]] inline void EngineJsonWrite(::nlohmann::ordered_json& engineJson,                 \
                                                 const Type& engineValue) {                            \
        engineJson = ::nlohmann::ordered_json::object();                                               \
        ENGINE_JSON_FOR_EACH(ENGINE_JSON_WRITE_MEMBER, __VA_ARGS__)                                    \
    }                                                                                                  \
    [[maybe_unused]] inline bool EngineJsonRead(const ::nlohmann::ordered_json& engineJson,            \
                                                Type& engineValue, ::engine::JsonError& engineError) { \
        if (!engineJson.is_object())                                                                   \
            return ::engine::detail::JsonTypeError(engineError, "an object", engineJson);              \
        ENGINE_JSON_FOR_EACH(ENGINE_JSON_READ_MEMBER, __VA_ARGS__)                                     \
        return true;                                                                                   \
    }
