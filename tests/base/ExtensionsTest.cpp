/*
 * Checks the Extensions helpers for collections, text and folders. The collection and text tests
 * are plain calls on values, while the folder tests work on real files below a temporary root that
 * their fixture creates and removes. Parsing and slicing give an absent optional on bad input, not
 * part of a result. The folder tests guard above all against data loss, so they read back the
 * files that must survive.
 */
#include "base/Extensions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <unistd.h>

#include "engine/core/Debug.h"

namespace fs = std::filesystem;
using ContainerCoreMain::Extensions;

namespace {

// A null pointer and an absent optional count as empty, so a caller needs no null check before
// asking.
TEST(ExtensionsCollections, IsEmptyAndIsNotEmpty) {
    const std::vector<int>* none = nullptr;
    std::vector<int> empty;
    std::set<std::string> names = {"a"};
    std::map<int, int> table = {{1, 2}};
    std::optional<std::vector<int>> absent;
    EXPECT_TRUE(Extensions::IsEmpty(none));
    EXPECT_TRUE(Extensions::IsEmpty(nullptr));
    EXPECT_TRUE(Extensions::IsEmpty(empty));
    EXPECT_TRUE(Extensions::IsEmpty(&empty));
    EXPECT_TRUE(Extensions::IsEmpty(absent));
    EXPECT_FALSE(Extensions::IsEmpty(names));
    EXPECT_FALSE(Extensions::IsEmpty(&table));
    EXPECT_FALSE(Extensions::IsNotEmpty(none));
    EXPECT_FALSE(Extensions::IsNotEmpty(empty));
    EXPECT_TRUE(Extensions::IsNotEmpty(names));
    EXPECT_TRUE(Extensions::IsNotEmpty(&table));
}

TEST(ExtensionsCollections, SubArrayCopiesExactlyTheRangeOrRefusesIt) {
    const std::vector<char> source = {'a', 'b', 'c'};
    struct Case {
        int offset, length;
        std::optional<std::vector<char>> expected;
    };
    // Expected {{}} is a present but empty array, and {} is a refusal. Offset 3 with length 0 is
    // thus valid, as it stops exactly at the end. In the last row 1 + INT32_MAX overflows an int,
    // so the range check must not rely on that sum.
    for (const Case& c : {Case{1, 2, {{'b', 'c'}}}, Case{0, 3, source}, Case{3, 0, {{}}}, Case{2, 2, {}},
                          Case{4, 0, {}}, Case{-1, 1, {}}, Case{1, -1, {}}, Case{1, INT32_MAX, {}}}) {
        engine::LogCapture log;
        EXPECT_EQ(Extensions::SubArray(source, c.offset, c.length), c.expected)
            << c.offset << "," << c.length;
        EXPECT_EQ(log.Count(engine::LogType::Error), c.expected ? 0u : 1u);
    }
}

TEST(ExtensionsCollections, DistinctByIsLazyAndEachPassStartsAfresh) {
    std::vector<std::string> names = {"a", "b", "A", "a"};
    int keysTaken = 0;
    auto lower = [&](const std::string& s) {
        ++keysTaken;
        return std::string(1, static_cast<char>(std::tolower(s[0])));
    };
    auto distinct = Extensions::DistinctBy(names, lower);
    EXPECT_EQ(keysTaken, 0) << "nothing read before the first element is asked for";
    // "A" is dropped because its key equals that of the earlier "a". The record of seen keys must
    // start empty for each pass, or the second one would give nothing.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<std::string> seen;
        for (const std::string& s : distinct) seen.push_back(s);
        EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"})) << "pass " << pass;
    }
    keysTaken = 0;
    EXPECT_EQ(*distinct.begin(), "a");
    EXPECT_EQ(keysTaken, 1) << "read only as far as the caller goes";

    std::vector<int> owned;
    // Given a temporary, the result has to hold the elements itself, where a mere reference could
    // dangle while the loop runs.
    for (int n : Extensions::DistinctBy(std::vector<int>{3, 1, 3, 2, 1}, [](int n) { return n; }))
        owned.push_back(n);
    EXPECT_EQ(owned, (std::vector<int>{3, 1, 2}));
}

// One bad piece refuses the whole text: an empty item, a letter, or 2147483648, one above the
// int32 limit. A space before a number is accepted. The delimiter string is not matched as a
// whole, since ";x" splits "4;5" at the semicolon.
TEST(ExtensionsText, ToIntArrayAndToFloatArray) {
    struct IntCase {
        std::string text;
        std::string delimiter;
        std::optional<std::vector<int32_t>> expected;
    };
    for (const IntCase& c :
         {IntCase{"7", ",", {{7}}}, IntCase{"1,-2, 3", ",", {{1, -2, 3}}}, IntCase{"4;5", ";x", {{4, 5}}},
          IntCase{"1,2,,3", ",", {}}, IntCase{"1,x", ",", {}}, IntCase{"", ",", {}}, IntCase{"1,2", "", {}},
          IntCase{"2147483648", ",", {}}}) {
        EXPECT_EQ(Extensions::ToIntArray(c.text, c.delimiter), c.expected) << c.text;
    }
    engine::LogCapture log;
    Extensions::ToIntArray("7", ',');
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].type, engine::LogType::Log);
    EXPECT_EQ(log.Entries()[0].message, "===>7    with ,");

    EXPECT_EQ(Extensions::ToFloatArray("1.5#2", "#;"), (std::vector<float>{1.5f, 2.0f}));
    EXPECT_EQ(Extensions::ToFloatArray("-0.25", '#'), (std::vector<float>{-0.25f}));
    EXPECT_FALSE(Extensions::ToFloatArray("1.5##2", '#'));
    EXPECT_FALSE(Extensions::ToFloatArray("1,5", '#'));
}

TEST(ExtensionsText, IsPowerOfFourAndDateString) {
    // The values accepted here are positive multiples of four, so 8 and 12 pass while 1 does not.
    for (int v : {4, 8, 12, 16}) EXPECT_TRUE(Extensions::IsPowerOfFour(v)) << v;
    for (int v : {0, 1, 2, -4}) EXPECT_FALSE(Extensions::IsPowerOfFour(v)) << v;

    using namespace std::chrono;
    auto at = [](int y, unsigned mo, unsigned d, int h, int mi, int s) {
        return local_days{year{y} / mo / d} + hours{h} + minutes{mi} + seconds{s};
    };
    EXPECT_EQ(Extensions::GetArdeoDateString(at(2024, 3, 5, 7, 8, 9)), "20240305070809");
    // Month, day and time are padded to two digits but the year is not, so the year 987 gives 13
    // characters instead of 14.
    EXPECT_EQ(Extensions::GetArdeoDateString(at(987, 12, 31, 23, 59, 58)), "9871231235958");
}

class ExtensionsFolders : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep parallel runs apart. For a parameterised test the name
        // contains a slash, which is why parent folders must be created as well.
        root_ = fs::temp_directory_path() / ("extensions-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
    }
    void Write(const fs::path& relative, const std::string& content) {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << content;
    }
    std::string Read(const fs::path& relative) {
        // A missing file reads as an empty string, so comparing with some text also proves that
        // the file exists.
        std::ifstream in(root_ / relative);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string P(const std::string& relative) { return (root_ / relative).string(); }
    fs::path root_;
};

// The link's target lies outside the deleted folder, so a walk that followed links would destroy
// kept/precious.txt.
TEST_F(ExtensionsFolders, DeleteDirectoryRemovesReadOnlyFilesButNotWhatALinkPointsAt) {
    Write("gone/a.txt", "a");
    Write("gone/sub/deeper/b.txt", "b");
    fs::permissions(root_ / "gone/a.txt", fs::perms::owner_read, fs::perm_options::replace);
    Write("kept/precious.txt", "keep me");
    fs::create_directory_symlink(root_ / "kept", root_ / "gone/sub/link");

    EXPECT_TRUE(Extensions::DeleteDirectory(P("gone")));
    EXPECT_FALSE(fs::exists(root_ / "gone"));
    EXPECT_EQ(Read("kept/precious.txt"), "keep me");

    engine::LogCapture log;
    EXPECT_FALSE(Extensions::DeleteDirectory(P("gone")));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "gone"));
}

// The source spelled every way a caller might: each must move the files, never delete them.
class ExtensionsMoveSpelling : public ExtensionsFolders, public ::testing::WithParamInterface<const char*> {};

TEST_P(ExtensionsMoveSpelling, MovesEveryFileThenDeletesTheSource) {
    Write("src/a.txt", "a");
    Write("src/sub/b.txt", "b");
    Write("dst/a.txt", "old a");
    Write("dst/own.txt", "own");
    EXPECT_TRUE(Extensions::MoveDirectory(P("src") + GetParam(), P("dst")));
    EXPECT_FALSE(fs::exists(root_ / "src"));
    EXPECT_EQ(Read("dst/a.txt"), "a") << "a file of the same name is replaced";
    EXPECT_EQ(Read("dst/sub/b.txt"), "b");
    EXPECT_EQ(Read("dst/own.txt"), "own") << "the target's other files stay";
}

// Each value is added to the end of the source path. A backslash or a space is an ordinary
// character in a POSIX file name, so the helper has to trim it to find src.
INSTANTIATE_TEST_SUITE_P(Spellings, ExtensionsMoveSpelling,
                         ::testing::Values("", "/", "\\", "//", "/ ", "\\ "));

// Target folders come into being only when a file needs them; here none does, so dst stays absent.
TEST_F(ExtensionsFolders, MoveDirectoryOfOnlyEmptyFoldersCreatesNothingAndDeletesTheSource) {
    fs::create_directories(root_ / "src/e1/e2");
    EXPECT_TRUE(Extensions::MoveDirectory(P("src"), P("dst")));
    EXPECT_FALSE(fs::exists(root_ / "src"));
    EXPECT_FALSE(fs::exists(root_ / "dst"));
}

TEST_F(ExtensionsFolders, MoveDirectoryRefusesATargetThatWouldBeDeletedWithTheSource) {
    Write("src/a.txt", "a");
    Write("src/src/b.txt", "b");
    // The last target is the least obvious: moved to the root, src/src/b.txt would land at
    // src/b.txt, inside the folder that is deleted afterwards.
    for (const std::string& target : {P("src"), P("src/"), P("src/inner"), root_.string()}) {
        engine::LogCapture log;
        EXPECT_FALSE(Extensions::MoveDirectory(P("src"), target)) << target;
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "MoveDirectory")) << target;
        EXPECT_EQ(Read("src/a.txt"), "a") << target;
        EXPECT_EQ(Read("src/src/b.txt"), "b") << target;
    }
    engine::LogCapture log;
    EXPECT_FALSE(Extensions::MoveDirectory(P("missing"), P("dst")));
    EXPECT_FALSE(fs::exists(root_ / "dst"));
}

}  // namespace
