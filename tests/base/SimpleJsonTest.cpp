// SimpleJsonWriter and SimpleJsonReader together: what one writes the other reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "base/SimpleJsonReader.h"
#include "base/SimpleJsonWriter.h"
#include "base/TextCodec.h"
#include "engine/core/Debug.h"

namespace fs = std::filesystem;

namespace {

struct JsonItem {
    std::string id;
    int count = 0;
};
ENGINE_JSON_RECORD(JsonItem, id, count)

struct JsonSave {
    std::string name;
    float volume = 0;
    std::vector<JsonItem> items;
};
ENGINE_JSON_RECORD(JsonSave, name, volume, items)

JsonSave Sample() {
    // 0.5 is exact in binary, so ExpectSample can compare the float with plain equality after a
    // trip through text.
    return {"Ada ✓", 0.5f, {{"coin", 3}, {"key", 1}}};
}

// The ASSERT on the size guards the indexing below it. It leaves this helper alone, so the calling
// test carries on after a failure here.
void ExpectSample(const JsonSave& s) {
    EXPECT_EQ(s.name, "Ada ✓");
    EXPECT_EQ(s.volume, 0.5f);
    ASSERT_EQ(s.items.size(), 2u);
    EXPECT_EQ(s.items[1].id, "key");
    EXPECT_EQ(s.items[0].count, 3);
}

class SimpleJsonFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep runs side by side, and the tests of one run, out of
        // each other's folders.
        dir_ = fs::temp_directory_path() / ("simplejson-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // One test makes dir_ the working directory; stepping out first means the process does not
        // stand in a folder that is being deleted.
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(dir_);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

TEST_F(SimpleJsonFiles, RoundTripCreatesTheFolderAndReplacesEarlierContent) {
    std::string file = Path("deep/er/save.json");
    // The first write has to create deep/er; the second finds the file there and must replace its
    // content rather than add to it.
    ASSERT_TRUE(SimpleJsonWriter::WriteToFile(JsonSave{"old and much longer than the new", 1, {}}, file));
    ASSERT_TRUE(SimpleJsonWriter::WriteToFile(Sample(), file));
    std::optional<JsonSave> read = SimpleJsonReader::ReadFromFile<JsonSave>(file);
    ASSERT_TRUE(read.has_value());
    ExpectSample(*read);

    // Opened as binary so that the first byte is seen exactly as it was written.
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(in.get(), '{') << "no byte-order mark";
}

TEST_F(SimpleJsonFiles, ABareFileNameIsWrittenWhereWeStand) {
    // A bare name has no parent folder to create, so the writer must cope with an empty parent
    // path. TearDown moves the process out again.
    fs::current_path(dir_);
    ASSERT_TRUE(SimpleJsonWriter::WriteToFile(Sample(), "bare.json"));
    EXPECT_TRUE(fs::is_regular_file(dir_ / "bare.json"));
}

TEST_F(SimpleJsonFiles, ReadsTextWithAnyByteOrderMark) {
    // There is no "volume" key, so the reads below also show that an absent field does not make
    // the record fail.
    const std::string json = R"({"name":"Zoë","items":[{"id":"a","count":2}]})";
    struct Bom {
        std::vector<uint8_t> mark;
        TextEncoding encoding;
    };
    // The UTF-32 mark FF FE 00 00 begins with the UTF-16 mark FF FE, so detection has to try the
    // longer one first; otherwise the text would be taken for UTF-16 starting with a null
    // character.
    for (const Bom& bom :
         {Bom{{}, TextEncoding::UTF8}, Bom{{0xEF, 0xBB, 0xBF}, TextEncoding::UTF8},
          Bom{{0xFF, 0xFE}, TextEncoding::Unicode}, Bom{{0xFE, 0xFF}, TextEncoding::BigEndianUnicode},
          Bom{{0xFF, 0xFE, 0, 0}, TextEncoding::UTF32}}) {
        std::vector<uint8_t> bytes = bom.mark;
        std::vector<uint8_t> body = TextCodec::GetBytes(json, bom.encoding);
        bytes.insert(bytes.end(), body.begin(), body.end());
        // The stream is a temporary, destroyed at the end of the statement, so the bytes are
        // flushed and the file closed before the read.
        std::ofstream(Path("bom.json"), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

        std::optional<JsonSave> read = SimpleJsonReader::ReadFromFile<JsonSave>(Path("bom.json"));
        ASSERT_TRUE(read.has_value()) << static_cast<int>(bom.encoding);
        EXPECT_EQ(read->name, "Zoë");
        // at() throws on an empty list, which gtest reports as a failure, where indexing would be
        // undefined.
        EXPECT_EQ(read->items.at(0).count, 2);
    }
}

TEST_F(SimpleJsonFiles, AMissingFileOrNameIsSilentAnUnwritablePathIsLogged) {
    engine::LogCapture log;
    EXPECT_FALSE(SimpleJsonReader::ReadFromFile<JsonSave>(Path("none.json")).has_value());
    EXPECT_FALSE(SimpleJsonReader::ReadFromFile<JsonSave>("").has_value());
    // Filled beforehand so that the ExpectSample call at the end can show that the failed read
    // changed nothing.
    JsonSave data = Sample();
    EXPECT_FALSE(SimpleJsonReader::ReadFromFile(data, Path("none.json")));
    EXPECT_TRUE(log.Entries().empty());

    // A regular file in the folder's place makes the write fail whatever rights the test runs
    // with, which a permission bit would not do for root.
    std::ofstream(Path("blocker")) << "a file where a folder should be";
    EXPECT_FALSE(SimpleJsonWriter::WriteToFile(Sample(), Path("blocker/save.json")));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "SimpleJsonWriter"));
    ExpectSample(data);
}

TEST(SimpleJsonText, EmptyTextIsSilentBadTextIsLoggedAndLeavesDataAlone) {
    engine::LogCapture log;
    EXPECT_FALSE(SimpleJsonReader::ReadFromString<JsonSave>("").has_value());
    EXPECT_TRUE(log.Entries().empty());

    JsonSave data = Sample();
    // The three fail at different depths: no JSON at all, a number where a string belongs, and a
    // wrong type inside a list item. The last would expose a reader that fills the caller's record
    // as it goes.
    for (const char* bad : {"not json", R"({"name": 5})", R"({"items": [{"count": "x"}]})"}) {
        log.Clear();
        EXPECT_FALSE(SimpleJsonReader::ReadFromString<JsonSave>(bad).has_value()) << bad;
        EXPECT_FALSE(SimpleJsonReader::ReadFromString(data, bad)) << bad;
        // Two reads ran since the clear, and the check asks for at least one error between them,
        // not for an exact number.
        EXPECT_GE(log.Count(engine::LogType::Error), 1u) << bad;
        ExpectSample(data);
    }

    std::string text;
    ASSERT_TRUE(SimpleJsonWriter::WriteToString(JsonSave{"new", 2, {}}, text));
    EXPECT_TRUE(SimpleJsonReader::ReadFromString(data, text));
    EXPECT_EQ(data.name, "new");
    // The two old items are gone: a successful read replaces the list instead of merging into it.
    EXPECT_TRUE(data.items.empty());
}

}  // namespace
