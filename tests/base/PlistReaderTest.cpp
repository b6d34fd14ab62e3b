#include "base/PlistReader.h"

#include <gtest/gtest.h>

#include "engine/core/Debug.h"

namespace {

TEST(PlistReaderTest, KindsAndDocumentOrder) {
    auto parsed = PlistReader::Parse(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
        "<key>z</key><integer>-3</integer><key>a</key><true/><key>m</key><real>1.5</real>"
        "<key>s</key><string>caf\xC3\xA9</string><key>d</key><date>2001-01-02T00:00:00Z</date>"
        "<key>l</key><array><string>x</string></array></dict></plist>");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->dump(), R"({"z":-3,"a":true,"m":1.5,"s":"café","d":"2001-01-02T00:00:00Z","l":["x"]})");
}

TEST(PlistReaderTest, NotAPropertyListIsLoggedAndNull) {
    engine::LogCapture log;
    EXPECT_FALSE(PlistReader::Parse("").has_value());
    EXPECT_FALSE(PlistReader::Parse("<plist><dict><key>a</key>").has_value());
    EXPECT_FALSE(PlistReader::Parse("not xml at all").has_value());
    EXPECT_EQ(log.Count(engine::LogType::Error), 3u);
}

}  // namespace
