#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Debug.h"
#include "engine/present/FontChain.h"

using namespace engine;

namespace {

std::string FileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// The fonts the game ships with on Debian (fonts-dejavu-core, fonts-noto-cjk), found by family; their bold
// faces, the CJK one in a collection of its own.
TEST(FontLookupTest, FindsTheInstalledFamiliesByName) {
    struct Case {
        const char* family;
        bool bold;
        const char* file;
        long index;  // the collection's simplified Chinese face
    };
    for (Case c :
         {Case{"DejaVu Sans", false, "DejaVuSans.ttf", 0}, Case{"dejavu sans", false, "DejaVuSans.ttf", 0},
          Case{"Noto Sans CJK SC", false, "NotoSansCJK-Regular.ttc", 2},
          Case{"DejaVu Sans", true, "DejaVuSans-Bold.ttf", 0},
          Case{"Noto Sans CJK SC", true, "NotoSansCJK-Bold.ttc", 2}}) {
        SCOPED_TRACE(std::string(c.family) + (c.bold ? " bold" : ""));
        FontChain::Found found = FontChain::Find(c.family, c.bold);
        EXPECT_TRUE(found.exact);
        EXPECT_EQ(FileName(found.path), c.file) << found.path;
        EXPECT_EQ(found.index, c.index);
    }
}

TEST(FontLookupTest, AMissingFamilyIsReportedWithTheStandInOffered) {
    // Names fontconfig's name syntax would read as a size or a property are taken as they stand.
    for (const char* family : {"Snoopwell No Such Face", "No-Such-Face:bold"}) {
        SCOPED_TRACE(family);
        FontChain::Found standIn = FontChain::Find(family);
        EXPECT_FALSE(standIn.exact);
        ASSERT_FALSE(standIn.path.empty()) << "fontconfig offers some font for any name";
        LogCapture log;
        FontChain chain;
        EXPECT_TRUE(chain.LoadFamilies({{"DejaVu Sans", false}, {family, true}}));
        EXPECT_TRUE(log.Contains(LogType::Error, std::string("the font ") + family + " is not installed"));
        EXPECT_TRUE(log.Contains(LogType::Error, standIn.path));
        // A stand-in that is a face the chain has already is not opened twice.
        bool sameAsFirst = standIn.path == FontChain::Find("DejaVu Sans").path && standIn.index == 0;
        EXPECT_EQ(chain.FaceCount(), sameAsFirst ? 1 : 2);
    }
}

// Each character takes the first face that draws it; CJK punctuation prefers the CJK face.
TEST(FontLookupTest, DefaultsPutDejaVuFirstAndTheCjkFaceAfterIt) {
    LogCapture log;
    FontChain chain;
    ASSERT_TRUE(chain.LoadDefaults());
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    ASSERT_EQ(chain.FaceCount(), 2);
    EXPECT_TRUE(chain.HasBold(0) && chain.HasBold(1));
    struct Case {
        const char* what;
        uint32_t codepoint;
        int face;
    };
    for (Case c : {Case{"Latin", 'A', 0}, Case{"Cyrillic", 0x0416, 0}, Case{"Vietnamese", 0x1EA1, 0},
                   Case{"Chinese", 0x4E2D, 1}, Case{"kana", 0x3042, 1}, Case{"Hangul", 0xD55C, 1},
                   Case{"ideographic comma", 0x3001, 1}, Case{"full-width comma", 0xFF0C, 1}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(chain.FaceFor(c.codepoint), c.face);
    }
}

}  // namespace
