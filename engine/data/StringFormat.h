#pragma once
// C#-style composite formatting, invariant culture:
//
//     Format("{0} found {1:N0} clues in {2:F1}s", name, count, seconds)
//
// Items are {index[,alignment][:format]}: alignment pads with spaces (negative pads on the right),
// format is a number format as in NumberText ("D2", "X", "x4", "F2", "N0", "P1", "0.00", ...).
// "{{" and "}}" are braces. Strings and bools ignore the format; bools print "True" / "False";
// char prints as a character, signed/unsigned char as numbers. A malformed format text, an index
// out of range or a bad number format is logged and the format text comes back unchanged.
#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// One argument of Format, viewed without copying (it lives for the call).
class FormatArg {
public:
    template <class T>
    static FormatArg From(const T& value) {
        using U = std::remove_cvref_t<T>;
        FormatArg arg;
        if constexpr (std::is_same_v<U, bool>) {
            arg.kind_ = Kind::Bool;
            arg.unsigned_ = value ? 1 : 0;
        } else if constexpr (std::is_same_v<U, char>) {
            arg.kind_ = Kind::Text;
            arg.text_ = std::string_view(&value, 1);
        } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
            arg.kind_ = Kind::Signed;
            arg.signed_ = value;
            arg.width_ = sizeof(U);
        } else if constexpr (std::is_integral_v<U>) {
            arg.kind_ = Kind::Unsigned;
            arg.unsigned_ = value;
            arg.width_ = sizeof(U);
        } else if constexpr (std::is_same_v<U, float>) {
            arg.kind_ = Kind::Float;
            arg.float_ = value;
        } else if constexpr (std::is_floating_point_v<U>) {
            arg.kind_ = Kind::Double;
            arg.double_ = static_cast<double>(value);
        } else if constexpr (std::is_pointer_v<U> || std::is_same_v<U, std::nullptr_t>) {
            static_assert(std::is_convertible_v<U, const char*>, "Format takes only text pointers");
            // A null text prints as nothing, as the runtime prints null.
            arg.kind_ = Kind::Text;
            if (value) arg.text_ = std::string_view(value);
        } else {
            static_assert(std::is_convertible_v<const U&, std::string_view>,
                          "Format takes numbers, bool and text");
            arg.kind_ = Kind::Text;
            arg.text_ = std::string_view(value);
        }
        return arg;
    }

    // The argument's text for a format ("" when none); nullopt when the format does not apply.
    std::optional<std::string> ToText(std::string_view format) const;

private:
    enum class Kind { Signed, Unsigned, Float, Double, Bool, Text };
    Kind kind_ = Kind::Text;
    std::int64_t signed_ = 0;
    std::uint64_t unsigned_ = 0;
    float float_ = 0;
    double double_ = 0;
    int width_ = 8;
    std::string_view text_;
};

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg::From(args)...};
    return FormatArgs(format, list);
}

}  // namespace engine
