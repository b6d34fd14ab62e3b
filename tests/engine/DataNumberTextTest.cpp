/*
 * Checks the text NumberText produces for numbers and the values it reads back from text.
 * Formatting comes first: default text, then standard formats such as "F2", then digit patterns
 * such as "#,##0.00". Parsing follows, and the last test joins the two halves by printing floats
 * and reading them back. Table rows pass their own text to the assertion, so a failing row names
 * itself. Expected strings are compared character by character, which makes exponent width, the
 * sign of zero and grouping part of the contract.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Debug.h"
#include "engine/data/NumberText.h"

namespace engine {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(DataNumberText, DoubleDefaultTextIsShortestInRuntimeStyle) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {1.0, "1"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {123.456, "123.456"},
        {0.1 + 0.2, "0.30000000000000004"},
        {100.0, "100"},
        {1e14, "100000000000000"},
        {1e15, "1E+15"},
        {1.5e15, "1.5E+15"},
        {12345678901234567.0, "12345678901234568"},
        {1.2345678901234568e17, "1.2345678901234568E+17"},
        {0.0001, "0.0001"},
        {1e-5, "1E-05"},
        {-1.25e-7, "-1.25E-07"},
        {1e100, "1E+100"},
        {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
        {5e-324, "5E-324"},
        {0.0, "0"},
        {-0.0, "-0"},
        {std::nan(""), "NaN"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberText::ToString(c.value), c.text) << c.text;
}

// Floats need their own digit search: 0.1f widened to double would print as 0.10000000149011612.
// The switch to exponent form works as for doubles but with 7 in place of 15, so 1e7f (eight
// integer digits, one significant) becomes 1E+07 while 16777216 (eight of each) stays plain.
TEST(DataNumberText, FloatDefaultTextUsesFloatDigits) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {123.456f, "123.456"},
        {-2.5f, "-2.5"},
        {16777216.0f, "16777216"},
        {1234567.0f, "1234567"},
        {1e7f, "1E+07"},
        {1e15f, "1E+15"},
        {1e-5f, "1E-05"},
        {std::numeric_limits<float>::max(), "3.4028235E+38"},
        {-0.0f, "-0"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberText::ToString(c.value), c.text) << c.text;
}

TEST(DataNumberText, IntegersKeepTheirFullRange) {
    EXPECT_EQ(NumberText::ToString(0), "0");
    EXPECT_EQ(NumberText::ToString(-42), "-42");
    // The magnitude of the smallest 64-bit value does not fit in a signed 64-bit integer, so
    // negating it before printing the digits would overflow.
    EXPECT_EQ(NumberText::ToString(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(NumberText::ToString(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    // std::uint8_t is a character type to C++ streams and overloads; it has to come out as a
    // number here.
    EXPECT_EQ(NumberText::ToString(static_cast<std::uint8_t>(200)), "200");
}

// Without a precision, F, N and P use two decimals and E uses six. Rounding works on the shortest
// decimal digits, not on the binary value: 1.005 is stored slightly below 1.005, yet F2 gives
// 1.01. The carry can add a group, as when 999.999 becomes 1,000.00. A negative value that rounds
// to zero keeps its sign, E writes at least three exponent digits where G writes at least two, and
// NaN and the infinities ignore the format.
TEST(DataNumberText, StandardFormatsOfFloatingPoint) {
    struct Case {
        double value;
        const char* format;
        const char* text;
    };
    const Case cases[] = {
        {1234.5678, "F2", "1234.57"},
        {1234.5678, "F", "1234.57"},
        {1234.5678, "N2", "1,234.57"},
        {1234567.891, "N0", "1,234,568"},
        {-1234.5, "N1", "-1,234.5"},
        {999.999, "N2", "1,000.00"},
        {0.125, "F2", "0.13"},  // half away from zero
        {1.005, "F2", "1.01"},  // rounds the digits the value prints as
        {2.5, "F0", "3"},
        {-2.5, "F0", "-3"},
        {0.4, "F0", "0"},
        {-0.001, "F2", "-0.00"},
        {3.0, "F3", "3.000"},
        {0.256, "P1", "25.6 %"},
        {0.1234, "P", "12.34 %"},
        {1234.5678, "E2", "1.23E+003"},
        {-0.00012, "e3", "-1.200e-004"},
        {0.0, "E", "0.000000E+000"},
        {12345.678, "G3", "1.23E+04"},
        {0.000123456, "G2", "0.00012"},
        {1e15, "G", "1E+15"},
        {0.1, "R", "0.1"},
        {std::nan(""), "F2", "NaN"},
        {-kInf, "N0", "-Infinity"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberText::ToString(c.value, c.format), c.text) << c.value << " " << c.format;
}

// The D precision is a minimum count of digits without the sign, so -5 with D3 is -005 and 12345
// with D2 is not cut.
TEST(DataNumberText, StandardFormatsOfIntegers) {
    EXPECT_EQ(NumberText::ToString(5, "D2"), "05");
    EXPECT_EQ(NumberText::ToString(-5, "D3"), "-005");
    EXPECT_EQ(NumberText::ToString(12345, "D2"), "12345");
    EXPECT_EQ(NumberText::ToString(255, "X"), "FF");
    EXPECT_EQ(NumberText::ToString(255, "x4"), "00ff");
    // Negative numbers show the bits of their own width.
    EXPECT_EQ(NumberText::ToString(-1, "X"), "FFFFFFFF");
    EXPECT_EQ(NumberText::ToString(std::int64_t{-1}, "X"), "FFFFFFFFFFFFFFFF");
    // In eight bits -2 is 254, hence fe; widening to int first would give fffffffe. The case of
    // the format letter sets the case of the hex digits.
    EXPECT_EQ(NumberText::ToString(std::int8_t{-2}, "x"), "fe");
    EXPECT_EQ(NumberText::ToString(1234567, "N0"), "1,234,567");
    EXPECT_EQ(NumberText::ToString(42, "F1"), "42.0");
    // Integers must be grouped from their exact digits. The shortest digits of the equal double
    // would end in 776,000 instead of 775,808.
    EXPECT_EQ(NumberText::ToString(std::numeric_limits<std::int64_t>::min(), "N0"),
              "-9,223,372,036,854,775,808");
    EXPECT_EQ(NumberText::ToString(12345, "G3"), "1.23E+04");
}

// Digits fill the placeholders from the right and any surplus goes in front of the first one, so
// 123456 with "00:00" is 1234:56. A comma after the last digit placeholder divides by a thousand:
// 1234567 becomes 1234.567, rounds to 1235 and prints as 1,235K. Sections split by semicolons
// serve positive, negative and zero values, and the negative section supplies its own sign marks.
// Unlike F2, a pattern drops the minus when the result rounds to zero.
TEST(DataNumberText, CustomPatterns) {
    struct Case {
        double value;
        const char* format;
        const char* text;
    };
    const Case cases[] = {
        {7, "00", "07"},
        {1234, "00:00", "12:34"},
        {123456, "00:00", "1234:56"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {0, "#,##0", "0"},
        {1.5, "0.0#", "1.5"},
        {1.0, "0.0#", "1.0"},
        {1.238, "0.0#", "1.24"},
        {0.5, "#.##", ".5"},
        {0.25, "0%", "25%"},
        {-3, "0;(0)", "(3)"},
        {0, "0;(0);zero", "zero"},
        {-0.001, "0.00", "0.00"},
        {-1.5, "0.0", "-1.5"},
        {1234567, "#,##0,K", "1,235K"},
        {5, "'x'0\\#", "x5#"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberText::ToString(c.value, c.format), c.text) << c.value << " " << c.format;
}

// D and X take integers only, Q is no known format, and a precision of 1000 is too large. Each of
// the four calls must log exactly one error, which the total below relies on.
TEST(DataNumberText, BadFormatIsLoggedAndGivesEmptyText) {
    LogCapture log;
    EXPECT_EQ(NumberText::ToString(1.5, "D2"), "");
    EXPECT_EQ(NumberText::ToString(1.5f, "X"), "");
    EXPECT_EQ(NumberText::ToString(3, "Q"), "");
    EXPECT_EQ(NumberText::ToString(3, "F1000"), "");
    EXPECT_EQ(log.Count(LogType::Error), 4u);
    EXPECT_TRUE(log.Contains(LogType::Error, "\"Q\""));
}

// Spaces around the number are accepted, but none between sign and digits, and the whole text must
// be used up. 2147483648 is one past the int range and is refused rather than wrapped.
TEST(DataNumberText, ParseInt) {
    struct Case {
        const char* text;
        bool ok;
        std::int64_t value;
    };
    const Case cases[] = {
        {"42", true, 42},
        {"  -7 ", true, -7},
        {"+5", true, 5},
        {"007", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483648LL},
        {"2147483648", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"abc", false, 0},
        {"1.5", false, 0},
        {"12a", false, 0},
        {"- 5", false, 0},
        {"+-5", false, 0},
        {"0x10", false, 0},
    };
    for (const Case& c : cases) {
        // No row expects 99, so the second check shows that a failed parse leaves the caller's
        // variable alone.
        int value = 99;
        EXPECT_EQ(NumberText::TryParseInt(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : 99) << c.text;
    }
    std::int64_t big = 0;
    // The negative range reaches one further than the positive one, so the same digits are valid
    // with the minus and out of range without it.
    EXPECT_TRUE(NumberText::TryParseInt64("-9223372036854775808", big));
    EXPECT_EQ(big, std::numeric_limits<std::int64_t>::min());
    EXPECT_FALSE(NumberText::TryParseInt64("9223372036854775808", big));
}

// Overflow and underflow count as success: 1e400 reads as infinity and 1e-400 as zero. Digits may
// be missing on one side of the point but not on both. The C spellings "inf" and "0x1p3" and the
// suffix f are refused.
TEST(DataNumberText, ParseDouble) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"1.5", true, 1.5},       {" -2.5e3 ", true, -2500},  {"+.5", true, 0.5},
        {"5.", true, 5},          {"1E+15", true, 1e15},      {"1E-05", true, 1e-5},
        {"Infinity", true, kInf}, {"-infinity", true, -kInf}, {"1e400", true, kInf},
        {"-1e400", true, -kInf},  {"1e-400", true, 0},        {"", false, 0},
        {"1,5", false, 0},        {"abc", false, 0},          {"inf", false, 0},
        {"1.5f", false, 0},       {"--1", false, 0},          {"1e", false, 0},
        {".", false, 0},          {"0x1p3", false, 0},
    };
    for (const Case& c : cases) {
        double value = 99;
        EXPECT_EQ(NumberText::TryParseDouble(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : 99) << c.text;
    }
    // NaN is unequal to itself, so it cannot be a row in the table above, which compares with
    // EXPECT_EQ.
    double nan = 0;
    EXPECT_TRUE(NumberText::TryParseDouble(" NaN ", nan));
    EXPECT_TRUE(std::isnan(nan));
}

TEST(DataNumberText, ParseFloatReadsBackEveryPrintedFloat) {
    float value = 0;
    ASSERT_TRUE(NumberText::TryParseFloat("0.1", value));
    EXPECT_EQ(value, 0.1f);
    // 1e39 is a normal double but lies above the largest float, about 3.4e38, so it becomes
    // infinity at float width.
    ASSERT_TRUE(NumberText::TryParseFloat("1e39", value));
    EXPECT_EQ(value, std::numeric_limits<float>::infinity());
    EXPECT_FALSE(NumberText::TryParseFloat("1..0", value));
    // The default text is the shortest one that reads back exactly.
    const float samples[] = {0.1f,          1.0f / 3.0f,     123.456f, 1e-5f,
                             3.4028235e38f, 1.17549435e-38f, 7e-45f,   16777217.0f};
    // The samples include the largest float, the smallest normal one and a subnormal, where digit
    // counts differ most. The literal 16777217 is already rounded to 16777216 as a float.
    for (float f : samples) {
        float back = 0;
        ASSERT_TRUE(NumberText::TryParseFloat(NumberText::ToString(f), back)) << NumberText::ToString(f);
        EXPECT_EQ(back, f) << NumberText::ToString(f);
    }
}

}  // namespace
}  // namespace engine
