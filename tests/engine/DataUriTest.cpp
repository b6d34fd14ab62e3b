/*
 * Checks percent-escaping of URI data in both directions. Escaping works on UTF-8 bytes and keeps
 * only letters, digits and the marks - _ . ~ as they are. Unescaping reverses that and leaves what
 * it cannot decode as written.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/data/Uri.h"

namespace engine {
namespace {

TEST(DataUri, EscapesEverythingButUnreservedOverUtf8Bytes) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    const Case cases[] = {
        {"", ""},
        {"AZaz09-_.~", "AZaz09-_.~"},
        {"a b", "a%20b"},
        {"a+b=c&d", "a%2Bb%3Dc%26d"},
        {"100%", "100%25"},
        {"!*'()", "%21%2A%27%28%29"},
        {"/?#[]@:", "%2F%3F%23%5B%5D%40%3A"},
        {"caf\xC3\xA9", "caf%C3%A9"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", "%E6%97%A5%E6%9C%AC"},
        {"\xF0\x9F\x98\x80", "%F0%9F%98%80"},
        {"line\nnext", "line%0Anext"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Uri::EscapeDataString(c.text), c.escaped) << c.text;
        EXPECT_EQ(Uri::UnescapeDataString(c.escaped), c.text) << c.escaped;
    }
}

// Escapes are decoded only where their bytes form valid UTF-8, and each bad part is judged by
// itself: in %80%41 the stray 80 stays escaped while 41 becomes A. In %%41 the first percent sign
// starts no escape, so it stays and the scan goes on with %41.
TEST(DataUri, UnescapeLeavesInvalidSequencesAsWritten) {
    struct Case {
        const char* escaped;
        const char* text;
    };
    const Case cases[] = {
        {"caf%c3%a9", "caf\xC3\xA9"},  // lower-case hex
        {"%41%42c", "ABc"},
        {"a+b", "a+b"},  // '+' is not a space here
        {"100%", "100%"},
        {"%", "%"},
        {"%2", "%2"},
        {"%G1x", "%G1x"},
        {"%%41", "%A"},
        {"%FF", "%FF"},
        {"%C3", "%C3"},
        {"%C3%A9%FF", "\xC3\xA9%FF"},
        {"%E6%97", "%E6%97"},
        {"%E6%97x", "%E6%97x"},
        {"%C0%AF", "%C0%AF"},        // overlong '/'
        {"%ED%A0%80", "%ED%A0%80"},  // surrogate half
        {"%80%41", "%80A"},
    };
    for (const Case& c : cases) EXPECT_EQ(Uri::UnescapeDataString(c.escaped), c.text) << c.escaped;
}

}  // namespace
}  // namespace engine
