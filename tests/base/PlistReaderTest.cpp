/*
 * Feeds XML and binary property lists to PlistReader::Parse and compares the JSON value it
 * returns, or the error it logs, with what is expected. Binary input is mostly assembled in memory
 * with BinaryPlist: objects are added first, each addition giving back an index that others can
 * refer to, and Bytes then writes the list with one of them as the top object. A few inputs come
 * from data files kept beside the test instead. Refused input must give an empty optional, and a
 * LogCapture that is alive during the call collects the errors.
 */
#include "base/PlistReader.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "support/BinaryPlist.h"

namespace {

using plisttest::BinaryPlist;

// The path is built from __FILE__, so the source tree must still be where it was compiled. A file
// that cannot be opened gives an empty string, so the failure shows up in the test that uses the
// bytes.
std::string DataFile(const std::string& name) {
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "data" / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Joins the captured messages, so that a failed expectation prints what was logged instead.
std::string Lines(const engine::LogCapture& log) {
    std::string text;
    for (const engine::LogEntry& e : log.Entries()) text += e.message + "\n";
    return text;
}

TEST(PlistReaderTest, KindsAndDocumentOrder) {
    auto parsed = PlistReader::Parse(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
        "<key>z</key><integer>-3</integer><key>a</key><true/><key>m</key><real>1.5</real>"
        "<key>s</key><string>caf\xC3\xA9</string><key>d</key><date>2001-01-02T00:00:00Z</date>"
        "<key>l</key><array><string>x</string></array></dict></plist>");
    ASSERT_TRUE(parsed.has_value());
    // Comparing the dumped text checks the order too: z stays ahead of a, as in the document, so
    // keys must not be sorted. The date arrives as a plain string.
    EXPECT_EQ(parsed->dump(), R"({"z":-3,"a":true,"m":1.5,"s":"café","d":"2001-01-02T00:00:00Z","l":["x"]})");
}

TEST(PlistReaderTest, NotAPropertyListIsLoggedAndNull) {
    engine::LogCapture log;
    EXPECT_FALSE(PlistReader::Parse("").has_value());
    EXPECT_FALSE(PlistReader::Parse("<plist><dict><key>a</key>").has_value());
    EXPECT_FALSE(PlistReader::Parse("not xml at all").has_value());
    // One error for each input: nothing at all, a list cut off inside its dictionary, and plain
    // text.
    EXPECT_EQ(log.Count(engine::LogType::Error), 3u);
}

TEST(PlistReaderTest, BinaryListsReadEveryKindAsTheXmlOnesDo) {
    BinaryPlist b;
    size_t x = b.Ascii("x");
    // Both items refer to the same string object. It has to come out twice, and the second use
    // must not be taken for a cycle.
    size_t list = b.Array({x, x});
    // In the raw numbers the low half of the first byte is a power of two giving the size: \x22 is
    // a real of 2^2 = 4 bytes, \x14 an integer of 2^4 = 16. Short integers are unsigned, so
    // \xFF\xFF is 65535, while sixteen bytes of ones are -1. Dates count seconds from the start of
    // 2001 and round down: 86400.5 is midnight on 2 January, and -0.5 is the last second of 2000.
    size_t root = b.Dict({
        {b.Ascii("z"), b.Int(-3)},
        {b.Ascii("a"), b.Bool(true)},
        {b.Ascii("m"), b.Real(1.5)},
        {b.Ascii("f"), b.Raw(std::string("\x22\x3E\x80\x00\x00", 5))},  // 0.25 as a 4-byte real
        {b.Utf16(u"s\u00E9"), b.Utf16(u"caf\u00E9 \U0001F600")},
        {b.Ascii("d"), b.Date(86400.5)},
        {b.Ascii("before"), b.Date(-0.5)},
        {b.Ascii("l"), list},
        {b.Ascii("n"), b.Raw("\x10\xC8")},  // one unsigned byte: 200
        {b.Ascii("w"), b.Raw("\x11\xFF\xFF")},
        {b.Ascii("big"), b.Raw("\x14" + BinaryPlist::BigEndian(0, 8) + BinaryPlist::BigEndian(~0ull, 8))},
        {b.Ascii("neg"), b.Raw("\x14" + BinaryPlist::BigEndian(~0ull, 8) + BinaryPlist::BigEndian(~0ull, 8))},
        {b.Ascii("bytes"), b.Data(std::string("\x01\x00\x02", 3))},
        {b.Ascii("uid"), b.Raw("\x80\x05")},
        {b.Ascii("none"), b.Raw(std::string(1, '\0'))},
        {b.Ascii("long"), b.Ascii(std::string(20, 'q'))},
        {b.Ascii("z"), b.Int(7)},
    });
    auto parsed = PlistReader::Parse(b.Bytes(root));
    ASSERT_TRUE(parsed.has_value());
    // A repeated key keeps its first place and its last value.
    EXPECT_EQ(
        parsed->dump(),
        R"({"z":7,"a":true,"m":1.5,"f":0.25,"sé":"café 😀","d":"2001-01-02T00:00:00Z",)"
        R"("before":"2000-12-31T23:59:59Z","l":["x","x"],"n":200,"w":65535,"big":18446744073709551615,)"
        R"("neg":-1,"bytes":{"bytes":[1,0,2],"subtype":null},"uid":5,"none":null,"long":"qqqqqqqqqqqqqqqqqqqq"})");

    // Written by another tool, read from its bytes.
    auto products = PlistReader::Parse(DataFile("StreamingAssets/lists/products.bplist"));
    ASSERT_TRUE(products.has_value());
    ASSERT_TRUE(products->is_array());
    EXPECT_EQ((*products)[0]["productPrice"], "3,49 \xE2\x82\xAC");
    EXPECT_EQ((*products)[1]["productPriceNumber"], 4.99);
}

// Each damaged list is refused with one error that says what is wrong, and nothing aborts or hangs.
TEST(PlistReaderTest, DamagedBinaryListsAreRefusedWithTheirReason) {
    // Runs a builder on a fresh list and makes the object it returns the top one.
    auto list = [](const std::function<size_t(BinaryPlist&)>& build) {
        BinaryPlist b;
        size_t top = build(b);
        return b.Bytes(top);
    };
    // Starts from a valid list, an array holding one true, and overwrites a single field, so that
    // field is the only thing the reader can object to.
    auto patched = [&](size_t field, uint64_t value, size_t width) {
        std::string bytes = list([](BinaryPlist& b) { return b.Array({b.Bool(true)}); });
        BinaryPlist::Patch(bytes, field, value, width);
        return bytes;
    };
    // Arrays of arrays sharing their item: each level doubles what the list stands for.
    auto doubling = [&](int levels) {
        // Each level adds one small object with two references to the level before. Forty levels
        // therefore take a few hundred bytes but stand for 2^40 strings of 100 characters, which
        // would exhaust memory if expanded.
        return list([&](BinaryPlist& b) {
            size_t at = b.Ascii(std::string(100, 's'));
            for (int i = 0; i < levels; ++i) at = b.Array({at, at});
            return at;
        });
    };
    struct Case {
        const char* what;
        std::string bytes;
        // A fragment that must occur in the logged message, not the whole message.
        const char* error;
    } cases[] = {
        {"a key of UTF-16 text holding U+0000", DataFile("StreamingAssets/lists/key-nul.bplist"),
         "key holding U+0000"},
        {"a key that is a number", list([](BinaryPlist& b) {
             // The helper takes any object index as a key, so an integer can stand where a string
             // is required.
             return b.Dict({{b.Int(1), b.Bool(true)}});
         }),
         "key that is not a string"},
        {"too short", "bplist00\x09", "too short"},
        {"another version", "bplist15" + std::string(40, '\0'), "version"},
        {"no objects", patched(BinaryPlist::kCountField, 0, 8), "top object"},
        {"top past the objects", patched(BinaryPlist::kTopField, 9, 8), "top object"},
        {"offset table past the end", patched(BinaryPlist::kTableField, 1u << 30, 8), "offset table"},
        {"more objects than the table holds", patched(BinaryPlist::kCountField, 1ull << 62, 8),
         "offset table"},
        {"references eight bytes wide and more", patched(BinaryPlist::kRefSizeField, 9, 1), "width"},
        {"offsets of no width", patched(BinaryPlist::kOffsetSizeField, 0, 1), "width"},
        {"an object offset into the trailer", list([](BinaryPlist& b) {
                                                  b.Bool(true);
                                                  // Eight bytes of header, one for the true and three
                                                  // for this array put the offset table at byte 12.
                                                  // Its first 4-byte entry, the one for the true, is
                                                  // replaced by 60, which lies beyond the objects.
                                                  return b.Array({0});
                                              }).replace(8 + 1 + 3, 4, BinaryPlist::BigEndian(60, 4)),
         "offset outside"},
        {"a reference past the objects", list([](BinaryPlist& b) {
             // Only objects 0 and 1 exist, the true and the array itself, so reference 7 leads
             // nowhere.
             return b.Array({b.Bool(true), 7});
         }),
         "does not hold"},
        {"a string running past the end", list([](BinaryPlist& b) {
             // The marker \x5E announces 14 characters, but only three are written.
             return b.Raw(
                 "\x5E"
                 "abc");
         }),
         "past its end"},
        {"a length of 2^62 UTF-16 units",
         list([](BinaryPlist& b) { return b.Raw(BinaryPlist::Head(0x6, 1ull << 62) + "ab"); }),
         "past its end"},
        {"a length that is not an integer", list([](BinaryPlist& b) {
             // \x5F says the length follows as an integer object, but \x23 marks an 8-byte real.
             return b.Raw(
                 "\x5F\x23"
                 "abcdefgh");
         }),
         "not a count"},
        {"an array claiming 2^40 items",
         list([](BinaryPlist& b) { return b.Raw(BinaryPlist::Head(0xA, 1ull << 40)); }), "more references"},
        {"an array holding itself", list([](BinaryPlist& b) {
             // The array's bytes must contain its own index, so an empty object is added to obtain
             // the index and is filled in afterwards.
             size_t self = b.Raw("");
             b.Set(self, BinaryPlist::Head(0xA, 1) + BinaryPlist::BigEndian(self, 2));
             return self;
         }),
         "contains itself"},
        {"two dictionaries holding each other", list([](BinaryPlist& b) {
             size_t key = b.Ascii("k");
             // The first dictionary has to exist before the second can refer to it, so it starts
             // empty and the cycle is closed by Set. Its body is the key reference followed by the
             // value reference.
             size_t first = b.Raw(""), second = b.Dict({{key, first}});
             b.Set(first, BinaryPlist::Head(0xD, 1) + BinaryPlist::BigEndian(key, 2) +
                              BinaryPlist::BigEndian(second, 2));
             return first;
         }),
         "contains itself"},
        {"300 arrays, one in the next", list([](BinaryPlist& b) {
             size_t at = b.Bool(false);
             // There is no cycle here and nothing is shared, so only the depth limit can stop it.
             for (int i = 0; i < 300; ++i) at = b.Array({at});
             return at;
         }),
         "deeper than 256"},
        {"shared arrays standing for 2^40 strings", doubling(40), "far more than its own size"},
        {"an integer wider than 64 bits", list([](BinaryPlist& b) {
             // The high half is 1 and the low half 0, which makes 2^64, one more than the largest
             // unsigned 64-bit value. Sixteen-byte integers that do fit are accepted, as the test
             // above shows.
             return b.Raw("\x14" + BinaryPlist::BigEndian(1, 8) + BinaryPlist::BigEndian(0, 8));
         }),
         "wider than 64 bits"},
        {"a 32-byte integer", list([](BinaryPlist& b) { return b.Raw("\x15" + std::string(32, '\0')); }),
         "unreadable integer"},
        {"a one-byte real", list([](BinaryPlist& b) { return b.Raw("\x20\x01"); }), "unreadable real"},
        {"a date that is not a number", list([](BinaryPlist& b) { return b.Date(std::nan("")); }),
         "date out of range"},
        {"a date a million years on", list([](BinaryPlist& b) { return b.Date(3.2e13); }),
         "date out of range"},
        {"a uid of nine bytes", list([](BinaryPlist& b) { return b.Raw("\x88" + std::string(9, '\1')); }),
         "unreadable uid"},
        {"a fill byte", list([](BinaryPlist& b) { return b.Raw("\x0F"); }), "unknown kind"},
        {"an unknown marker", list([](BinaryPlist& b) { return b.Raw(std::string("\xB1\x00", 2)); }),
         "unknown kind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        EXPECT_FALSE(PlistReader::Parse(c.bytes, "damaged.plist").has_value());
        // Exactly one error: a fault deep inside must not be reported again by each level that
        // encloses it.
        EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "damaged.plist")) << Lines(log);
        EXPECT_TRUE(log.Contains(engine::LogType::Error, c.error)) << Lines(log);
    }
    // Sharing within bounds is fine: 2^8 copies of the string.
    EXPECT_TRUE(PlistReader::Parse(doubling(8)).has_value());
}

TEST(PlistReaderTest, XmlListsAreBoundedInNestingAndCleanInText) {
    // Writes all the openings before all the closings, so the depth equals levels. The opening
    // text may hold more than a tag: with a closing tag inside a comment, a count that did not
    // skip comments would never get past one level.
    auto nested = [](int levels, const std::string& open, const std::string& close) {
        std::string text = "<plist version=\"1.0\">";
        for (int i = 0; i < levels; ++i) text += open;
        for (int i = 0; i < levels; ++i) text += close;
        return text + "</plist>";
    };
    struct Case {
        const char* what;
        std::string text;
        const char* error;
    } refused[] = {
        // libplist reads nesting by recursion: a million levels would overflow its stack.
        {"a million arrays", nested(1000000, "<array>", "</array>"), "deeper than 256"},
        {"dictionaries", nested(300, "<dict><key>k</key>", "</dict>"), "deeper than 256"},
        {"closing tags hidden in a comment", nested(300, "<array><!-- </array> -->", "</array>"),
         "deeper than 256"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        EXPECT_FALSE(PlistReader::Parse(c.text, "deep.plist").has_value());
        EXPECT_TRUE(log.Contains(engine::LogType::Error, c.error)) << Lines(log);
    }

    // Empty containers and siblings do not add to the nesting.
    std::string wide = "<plist version=\"1.0\"><array>";
    // The depth never exceeds 2 here. A count that took <array/> and <dict/> for openings without
    // a close would gain two levels a round and pass 256 by round 128.
    for (int i = 0; i < 1000; ++i) wide += "<array/><dict/><dict></dict>";
    auto parsed = PlistReader::Parse(nested(200, "<array>", "</array>"));
    EXPECT_TRUE(parsed.has_value());
    parsed = PlistReader::Parse(wide + "</array></plist>");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->size(), 3000u);

    // Stray bytes in text read as U+FFFD, so the value can always be written out again; a byte-order
    // mark in front is honoured.
    for (std::string mark : {"", "\xEF\xBB\xBF"}) {
        parsed = PlistReader::Parse(
            mark + "<plist version=\"1.0\"><dict><key>k\xFF</key><string>a\xC3</string></dict></plist>");
        ASSERT_TRUE(parsed.has_value()) << mark;
        // \xFF cannot occur in UTF-8, and \xC3 starts a two-byte character that the closing tag
        // cuts short. Each is replaced by one U+FFFD, the bytes EF BF BD, in keys as well as in
        // values.
        EXPECT_EQ(parsed->dump(), "{\"k\xEF\xBF\xBD\":\"a\xEF\xBF\xBD\"}");
    }
}

}  // namespace
