#pragma once
// Invariant number text: the runtime's default number conversions, its numeric format strings and its
// parsers, all without a locale (',' groups thousands and '.' is the decimal point everywhere).
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class NumberText {
public:
    // Shortest text that reads back as the same value: "1", "0.1", "-0", "1E+15", "1E-05", "NaN".
    static std::string ToString(float value);
    static std::string ToString(double value);

    template <std::integral T>
    requires(!std::same_as<T, bool>) static std::string ToString(T value) {
        if constexpr (std::is_signed_v<T>)
            return *TryFormatSigned(static_cast<std::int64_t>(value), sizeof(T), {});
        else
            return *TryFormatUnsigned(static_cast<std::uint64_t>(value), sizeof(T), {});
    }

    // value.ToString(format): standard formats ("D3", "X8", "x", "F2", "N0", "P1", "E3", "G5", "R") or
    // a custom pattern ("00", "0.00", "#,##0.#", "0%"). A bad format logs an error and returns "".
    static std::string ToString(float value, std::string_view format);
    static std::string ToString(double value, std::string_view format);

    template <std::integral T>
    requires(!std::same_as<T, bool>) static std::string ToString(T value, std::string_view format) {
        std::optional<std::string> text;
        if constexpr (std::is_signed_v<T>)
            text = TryFormatSigned(static_cast<std::int64_t>(value), sizeof(T), format);
        else
            text = TryFormatUnsigned(static_cast<std::uint64_t>(value), sizeof(T), format);
        return text ? *text : BadFormat(format);
    }

    // The same without logging: nullopt when the format is bad. byteWidth is the size of the source
    // integer type, which decides the digits of a negative number in hexadecimal ("X").
    static std::optional<std::string> TryFormat(float value, std::string_view format);
    static std::optional<std::string> TryFormat(double value, std::string_view format);
    static std::optional<std::string> TryFormatSigned(std::int64_t value, int byteWidth,
                                                      std::string_view format);
    static std::optional<std::string> TryFormatUnsigned(std::uint64_t value, int byteWidth,
                                                        std::string_view format);

    // The whole text must be a number; spaces around it are allowed. On failure `out` is unchanged.
    // Integers take an optional sign and decimal digits and fail on overflow. Floating-point text takes
    // a sign, digits with a '.', an exponent, or NaN / Infinity; out-of-range values become
    // infinity or zero.
    static bool TryParseInt(std::string_view text, int& out);
    static bool TryParseInt64(std::string_view text, std::int64_t& out);
    static bool TryParseFloat(std::string_view text, float& out);
    static bool TryParseDouble(std::string_view text, double& out);

private:
    static std::string BadFormat(std::string_view format);
};

}  // namespace engine
