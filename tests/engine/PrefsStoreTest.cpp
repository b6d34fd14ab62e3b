// Typed reads, writes and deletes, the same on the memory store, a file store and that file reopened.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <tuple>

#include "engine/prefs/PlayerPrefs.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// The order matters: CaseName uses the value as an index into its own list of names, so a new mode
// has to be added at the same place in both.
enum class Mode { Memory, File, Reopened };
void PrintTo(Mode m, std::ostream* os) {
    *os << (m == Mode::Memory ? "Memory" : m == Mode::File ? "File" : "Reopened");
}

// Fallbacks handed to the getters. No case stores any of these values, so getting one back shows
// that the getter found nothing of its type.
constexpr int kIntDefault = -7;
constexpr float kFloatDefault = 9.5f;
const std::string kStringDefault = "default";
const std::string kKey = "key";
const std::string kBystander = "bystander";

// What the reads must give after a case has run. Members a case leaves out keep the fallbacks, so
// {.has = true, .asInt = 42} also demands 9.5 from GetFloat and "default" from GetString: a value
// is read back only as the type it was written with, never converted.
struct Expected {
    bool has;
    int asInt = kIntDefault;
    float asFloat = kFloatDefault;
    std::string asString = kStringDefault;
    // False only in the cases that call DeleteAll; a DeleteKey must leave other keys alone.
    bool bystanderKept = true;
};

// The act runs after the bystander key is set and before a Reopened test opens the file again.
struct TypedCase {
    const char* name;
    std::function<void()> act;
    Expected expected;
};

// Keeps the test listing readable (the default printer dumps the bytes).
void PrintTo(const TypedCase& c, std::ostream* os) {
    *os << c.name;
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();

// Building this table copies kNaN, kInfinity and, through Expected, kStringDefault. Globals of one
// file are initialized from top to bottom, so those must stay defined above it.
const TypedCase kCases[] = {
    {"Missing", [] {}, {.has = false}},
    {"Int", [] { PlayerPrefs::SetInt(kKey, 42); }, {.has = true, .asInt = 42}},
    {"ZeroIntIsNotTheDefault", [] { PlayerPrefs::SetInt(kKey, 0); }, {.has = true, .asInt = 0}},
    {"IntMin", [] { PlayerPrefs::SetInt(kKey, INT_MIN); }, {.has = true, .asInt = INT_MIN}},
    {"IntMax", [] { PlayerPrefs::SetInt(kKey, INT_MAX); }, {.has = true, .asInt = INT_MAX}},
    {"Float", [] { PlayerPrefs::SetFloat(kKey, -0.1f); }, {.has = true, .asFloat = -0.1f}},
    {"FloatInfinity", [] { PlayerPrefs::SetFloat(kKey, kInfinity); }, {.has = true, .asFloat = kInfinity}},
    {"FloatNaN", [] { PlayerPrefs::SetFloat(kKey, kNaN); }, {.has = true, .asFloat = kNaN}},
    {"String", [] { PlayerPrefs::SetString(kKey, "text"); }, {.has = true, .asString = "text"}},
    {"EmptyStringIsNotTheDefault", [] { PlayerPrefs::SetString(kKey, ""); }, {.has = true, .asString = ""}},
    {"Overwritten",
     [] {
         PlayerPrefs::SetInt(kKey, 1);
         PlayerPrefs::SetInt(kKey, 2);
     },
     {.has = true, .asInt = 2}},
    {"IntReplacedByString",
     [] {
         // The key is shared by all types: the later write replaces the value and its type, so
         // GetInt must fall back to -7 instead of finding the old 1.
         PlayerPrefs::SetInt(kKey, 1);
         PlayerPrefs::SetString(kKey, "now text");
     },
     {.has = true, .asString = "now text"}},
    {"StringReplacedByFloat",
     [] {
         PlayerPrefs::SetString(kKey, "text");
         PlayerPrefs::SetFloat(kKey, 2.5f);
     },
     {.has = true, .asFloat = 2.5f}},
    {"Deleted",
     [] {
         PlayerPrefs::SetInt(kKey, 1);
         PlayerPrefs::DeleteKey(kKey);
     },
     {.has = false}},
    {"DeletedThenSetAgain",
     [] {
         PlayerPrefs::SetInt(kKey, 1);
         PlayerPrefs::DeleteKey(kKey);
         PlayerPrefs::SetFloat(kKey, 3.0f);
     },
     {.has = true, .asFloat = 3.0f}},
    {"DeletingAMissingKey", [] { PlayerPrefs::DeleteKey(kKey); }, {.has = false}},
    {"DeleteAll",
     [] {
         PlayerPrefs::SetInt(kKey, 1);
         PlayerPrefs::DeleteAll();
     },
     {.has = false, .bystanderKept = false}},
    {"SetAfterDeleteAll",
     [] {
         PlayerPrefs::SetInt(kKey, 1);
         PlayerPrefs::DeleteAll();
         PlayerPrefs::SetString(kKey, "x");
     },
     {.has = true, .asString = "x", .bystanderKept = false}},
};

// NaN is unequal even to itself, so it needs its own check. Other floats are compared exactly,
// with no tolerance: -0.1f must come back from the file as the very same float.
void ExpectSameFloat(float expected, float actual) {
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << actual;
    else
        EXPECT_EQ(expected, actual);
}

class PrefsStoreTest : public ::testing::TestWithParam<std::tuple<Mode, TypedCase>> {
protected:
    void SetUp() override {
        // Each test starts from an empty store, whatever the one before left. Memory mode stops
        // after this and leaves dir_ empty, which TearDown relies on.
        PlayerPrefs::UseMemory();
        if (StoreMode() == Mode::Memory) return;
        std::string pattern = (fs::temp_directory_path() / "prefs-store-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the pattern holds the real folder name
        // afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // Folders that do not exist yet are created.
        path_ = (dir_ / "nested" / "folder" / "prefs.db").string();
        ASSERT_TRUE(PlayerPrefs::OpenFile(path_));
    }

    void TearDown() override {
        // The store is moved off the file before the file's folder is deleted.
        PlayerPrefs::UseMemory();
        if (!dir_.empty()) {
            // With an error code, remove_all reports a failure there instead of throwing out of
            // TearDown.
            std::error_code error;
            fs::remove_all(dir_, error);
        }
    }

    Mode StoreMode() const { return std::get<0>(GetParam()); }

    fs::path dir_;
    std::string path_;
};

TEST_P(PrefsStoreTest, ReadsFollowTheLastWriteAndItsType) {
    const TypedCase& typedCase = std::get<1>(GetParam());
    // Set before the act, so that a DeleteAll has a second key to remove and the other cases show
    // that it is untouched.
    PlayerPrefs::SetInt(kBystander, 5);
    typedCase.act();
    if (StoreMode() == Mode::Reopened) {
        PlayerPrefs::Close();
        // The memory store starts empty, so whatever is read after OpenFile must have come from
        // the file.
        PlayerPrefs::UseMemory();
        ASSERT_TRUE(PlayerPrefs::OpenFile(path_));
    }

    const Expected& expected = typedCase.expected;
    EXPECT_EQ(PlayerPrefs::HasKey(kKey), expected.has);
    EXPECT_EQ(PlayerPrefs::GetInt(kKey, kIntDefault), expected.asInt);
    ExpectSameFloat(expected.asFloat, PlayerPrefs::GetFloat(kKey, kFloatDefault));
    EXPECT_EQ(PlayerPrefs::GetString(kKey, kStringDefault), expected.asString);
    EXPECT_EQ(PlayerPrefs::HasKey(kBystander), expected.bystanderKept);
    EXPECT_EQ(PlayerPrefs::GetInt(kBystander, kIntDefault), expected.bystanderKept ? 5 : kIntDefault);
}

// Test names may hold only letters, digits and underscores and must be unique, hence names such as
// Reopened_IntMin.
std::string CaseName(const ::testing::TestParamInfo<PrefsStoreTest::ParamType>& info) {
    static const char* const modes[] = {"Memory", "File", "Reopened"};
    return std::string(modes[static_cast<int>(std::get<0>(info.param))]) + "_" + std::get<1>(info.param).name;
}

// Every case runs in every mode: 3 modes by 18 cases give 54 tests.
INSTANTIATE_TEST_SUITE_P(Typed, PrefsStoreTest,
                         ::testing::Combine(::testing::Values(Mode::Memory, Mode::File, Mode::Reopened),
                                            ::testing::ValuesIn(kCases)),
                         CaseName);

TEST(PrefsMemoryTest, UseMemoryStartsEmpty) {
    PlayerPrefs::UseMemory();
    PlayerPrefs::SetInt(kKey, 1);
    PlayerPrefs::UseMemory();
    EXPECT_FALSE(PlayerPrefs::HasKey(kKey));
    EXPECT_EQ(PlayerPrefs::FilePath(), "");
}

}  // namespace
}  // namespace engine
