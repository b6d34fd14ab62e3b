/*
 * Checks Format, which fills numbered items such as {0,5:F1} with its arguments. The first test
 * covers good formats: repeated and reordered items, alignment, number formats, argument types and
 * doubled braces. The second covers broken ones, where the caller gets the format text back
 * unchanged and one error is logged.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/data/StringFormat.h"

namespace engine {
namespace {

// A positive alignment pads on the left, a negative one on the right, and longer text is never
// cut. The number is formatted before it is padded: -2.25 with {0,7:F1} becomes -2.3, four
// characters, and gets three spaces. A char prints as a letter, while the 8-bit integers print as
// numbers. A null C string prints as nothing.
TEST(DataStringFormat, FormatsItemsLikeTheRuntime) {
    const std::string name = "Ada";
    const std::string_view place = "dock";
    struct Case {
        std::string actual;
        const char* expected;
    };
    const Case cases[] = {
        {Format("{0} met {1} at the {2}", name, "Bob", place), "Ada met Bob at the dock"},
        {Format("{1}{0}{1}", 1, 2), "212"},
        {Format("[{0,5}|{0,-5}]", 42), "[   42|42   ]"},
        {Format("[{0,4}]", "long text"), "[long text]"},
        {Format("[{0,-4}]", "é"), "[é   ]"},  // pads characters, not bytes
        {Format("{0:D2}:{1:D2}", 5, 7), "05:07"},
        {Format("{0:X} {0:x4} {1:X}", 255, -1), "FF 00ff FFFFFFFF"},
        {Format("{0:F2}", 3.14159), "3.14"},
        {Format("{0,7:F1}", -2.25), "   -2.3"},
        {Format("{0:N0}", 1234567), "1,234,567"},
        {Format("{0:N2}", 1234.5f), "1,234.50"},
        {Format("{0:P1}", 0.256), "25.6 %"},
        {Format("{0:00}:{1:00}", 3, 9), "03:09"},
        {Format("{0} {1} {2}", 0.1f, 1e15, -0.0), "0.1 1E+15 -0"},
        {Format("{0} {1}", true, false), "True False"},
        {Format("{0:F2} {1:X}", true, "text"), "True text"},  // no format for bool or text
        {Format("{0}{1}{2}", 'a', std::int8_t{-3}, std::uint8_t{200}), "a-3200"},
        {Format("{0} {1}", std::numeric_limits<std::int64_t>::min(),
                std::numeric_limits<std::uint64_t>::max()),
         "-9223372036854775808 18446744073709551615"},
        {Format("{{{0}}} {{}}", 7), "{7} {}"},
        {Format("{ 0 , 3 }", 1), "  1"},
        {Format("{0}", static_cast<const char*>(nullptr)), ""},
        {Format("no items"), "no items"},
    };
    // The Format calls have already run while the table was built; this loop only compares their
    // results.
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(DataStringFormat, BadFormatIsLoggedAndReturnedUnchanged) {
    struct Case {
        const char* format;
        // Rows need different argument lists, so each wraps its own call and takes the format as a
        // parameter.
        std::function<std::string(const char*)> run;
        const char* logged;
    };
    // An error in a later stage, such as D2 on a double, also returns the whole format and not a
    // partly filled text. Items do not nest: the inner brace in {0:{1}} makes the outer item count
    // as unclosed.
    const Case cases[] = {
        {"score {0", [](const char* f) { return Format(f, 1); }, "unclosed"},
        {"{1}", [](const char* f) { return Format(f, 1); }, "index 1 out of range"},
        {"{0}", [](const char* f) { return Format(f); }, "index 0 out of range"},
        {"a } b", [](const char* f) { return Format(f, 1); }, "unmatched '}'"},
        {"{a}", [](const char* f) { return Format(f, 1); }, "bad format item"},
        {"{-1}", [](const char* f) { return Format(f, 1); }, "bad format item"},
        {"{0,}", [](const char* f) { return Format(f, 1); }, "bad alignment"},
        {"{0:D2}", [](const char* f) { return Format(f, 1.5); }, "bad number format \"D2\""},
        {"{0:Q}", [](const char* f) { return Format(f, 1); }, "bad number format \"Q\""},
        {"{0:{1}}", [](const char* f) { return Format(f, 1, 2); }, "unclosed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // A new capture for each row keeps the count at one and stops a message from an earlier
        // row from satisfying the check.
        LogCapture log;
        EXPECT_EQ(c.run(c.format), c.format);
        EXPECT_EQ(log.Count(LogType::Error), 1u);
        EXPECT_TRUE(log.Contains(LogType::Error, c.logged));
    }
}

}  // namespace
}  // namespace engine
