/*
 * Round-trips sample records through the binary serializer, in memory and through a file, and then
 * feeds it altered, cut, lengthened and lying bytes that it must refuse. Registration is state
 * shared by the whole suite: SetUpTestSuite registers two of the record types before the first
 * test, and the tests rely on that. Sample supplies the values, and SampleBytes turns them into
 * the valid bytes that the refusal tests damage. LogCapture then shows which refusals are reported
 * and which stay silent.
 */
#include "base/SimpleBinarySerializer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <unistd.h>

#include "engine/core/Debug.h"

namespace fs = std::filesystem;

namespace {

struct BinPart {
    std::string label;
    std::vector<int64_t> values;
};
ENGINE_JSON_RECORD(BinPart, label, values)

struct BinRecord {
    std::string name;
    int32_t level = 0;
    uint64_t big = 0;
    double ratio = 0;
    bool flag = false;
    std::optional<int> spare;
    std::vector<BinPart> parts;
};
ENGINE_JSON_RECORD(BinRecord, name, level, big, ratio, flag, spare, parts)

struct BinOther {
    int value = 0;
};
ENGINE_JSON_RECORD(BinOther, value)

struct BinUnregistered {
    int value = 0;
};
// It has the same field as BinOther, so a refusal comes from the missing registration and not from
// the record's shape.
ENGINE_JSON_RECORD(BinUnregistered, value)

class SimpleBinarySerializerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(SimpleBinarySerializer::Register<BinRecord>("BinRecord"));
        ASSERT_TRUE(SimpleBinarySerializer::Register<BinOther>("BinOther"));
    }
    static BinRecord Sample() {
        // The values sit where a careless encoding would lose them: INT64_MIN and UINT64_MAX do
        // not survive a trip through double, the name is not plain ASCII, and the second part is
        // empty in both fields.
        return {"név", -7, UINT64_MAX, 0.1, true, std::nullopt, {{"p", {INT64_MIN, 0, 5}}, {"", {}}}};
    }
    static std::vector<uint8_t> SampleBytes() {
        std::vector<uint8_t> bytes;
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so
        // cannot be used in a function that returns one.
        EXPECT_TRUE(SimpleBinarySerializer::SerializeToBytes(Sample(), bytes));
        return bytes;
    }
};

TEST_F(SimpleBinarySerializerTest, RoundTripThroughAFile) {
    // Neither the process folder nor "sub" exists yet, so the write has to create both levels.
    fs::path file = fs::temp_directory_path() / ("binser-" + std::to_string(::getpid())) / "sub" / "r.bin";
    ASSERT_TRUE(SimpleBinarySerializer::WriteToFileByte(Sample(), file.string()));
    std::optional<BinRecord> r = SimpleBinarySerializer::ReadFromFileByte<BinRecord>(file.string(), true);
    // Goes before the checks on the result, so that a failed ASSERT there does not leave the
    // folder behind; the record is already in memory.
    fs::remove_all(file.parent_path().parent_path());
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->name, "név");
    EXPECT_EQ(r->level, -7);
    EXPECT_EQ(r->big, UINT64_MAX);
    EXPECT_EQ(r->ratio, 0.1);
    EXPECT_TRUE(r->flag);
    EXPECT_FALSE(r->spare.has_value());
    ASSERT_EQ(r->parts.size(), 2u);
    EXPECT_EQ(r->parts[0].values, (std::vector<int64_t>{INT64_MIN, 0, 5}));
    EXPECT_EQ(r->parts[1].label, "");
}

TEST_F(SimpleBinarySerializerTest, OnlyRegisteredTypesAreWrittenOrRestored) {
    engine::LogCapture log;
    // Starts non-empty so that the check below proves a refused call clears the output.
    std::vector<uint8_t> bytes = {1};
    EXPECT_FALSE(SimpleBinarySerializer::SerializeToBytes(BinUnregistered{3}, bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "not registered"));

    // Bytes that name a type nobody registered are refused, however well formed.
    std::vector<uint8_t> forged = SampleBytes();
    std::string name = "BinRecord";
    auto at = std::search(forged.begin(), forged.end(), name.begin(), name.end());
    // Must hold before the byte is changed, since writing through end() is undefined. The
    // replacement keeps the name's length, so the name is the one thing wrong with the bytes.
    ASSERT_NE(at, forged.end());
    *(at + 3) = 'X';  // "BinXecord"
    log.Clear();
    EXPECT_FALSE(SimpleBinarySerializer::FromBytes<BinRecord>(forged, false).has_value());
    EXPECT_TRUE(log.Entries().empty()) << "quiet without logError";
    EXPECT_FALSE(SimpleBinarySerializer::FromBytes<BinRecord>(forged, true).has_value());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "BinXecord"));

    // Another registered type is simply not a T.
    log.Clear();
    // Logging is switched on here, yet a type mismatch gives an empty result and no log entry,
    // unlike an unknown name.
    EXPECT_FALSE(SimpleBinarySerializer::FromBytes<BinOther>(SampleBytes(), true).has_value());
    EXPECT_TRUE(log.Entries().empty());

    EXPECT_FALSE(SimpleBinarySerializer::Register<BinUnregistered>("BinOther")) << "name taken";
    EXPECT_TRUE(SimpleBinarySerializer::Register<BinOther>("BinOther")) << "same pair again is fine";
}

TEST_F(SimpleBinarySerializerTest, DamagedBytesAreRefusedWithoutReadingPastThem) {
    const std::vector<uint8_t> good = SampleBytes();
    engine::LogCapture log;
    for (size_t n = 0; n < good.size(); ++n) {
        // Tries every proper prefix, from no bytes up to one byte short of the whole.
        std::vector<uint8_t> cut(good.begin(), good.begin() + n);
        EXPECT_FALSE(SimpleBinarySerializer::FromBytes<BinRecord>(cut, true).has_value()) << n;
    }
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    EXPECT_FALSE(SimpleBinarySerializer::FromBytes<BinRecord>(longer, true).has_value());
    // A count that promises far more items than there are bytes.
    std::vector<uint8_t> lying = {'S', 'W', 'B', 'O', 1,   9,   0, 0,    0,    'B',  'i', 'n',
                                  'R', 'e', 'c', 'o', 'r', 'd', 7, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_FALSE(SimpleBinarySerializer::FromBytes<BinRecord>(lying, true).has_value());
    // With 100 good bytes there would be 100 cuts, of which the empty one is silent, leaving 99;
    // the lengthened and the lying input add two, giving 101 = 100 - 1 + 2.
    EXPECT_EQ(log.Count(engine::LogType::Error), good.size() - 1 + 2) << "all but the empty input logged";

    EXPECT_FALSE(SimpleBinarySerializer::ReadFromFileByte<BinRecord>("", true).has_value());
    EXPECT_FALSE(SimpleBinarySerializer::ReadFromFileByte<BinRecord>("/nonexistent/x.bin", true).has_value());
}

}  // namespace
