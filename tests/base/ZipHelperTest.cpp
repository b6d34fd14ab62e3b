/*
 * Packs folders and file lists into archives, unpacks them again and compares the resulting trees,
 * then checks that bad archives are refused. Each test works in a root folder of its own, which
 * the fixture creates and removes; Write fills it, while Read and Files report what extraction
 * left. The refusals come in two kinds with different outcomes: an entry that would land outside
 * the destination stops extraction but leaves the earlier entries, whereas breaking a size or
 * count limit leaves nothing of the archive behind.
 */
#include "base/ZipHelper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "engine/core/Debug.h"

namespace fs = std::filesystem;

namespace {

class ZipHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("ziphelper-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Creates the missing parent folders, so tests can name deep paths directly. The stream is a
    // temporary and is closed before the path is returned.
    fs::path Write(const fs::path& relative, const std::string& content) {
        fs::path p = root_ / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }
    // A missing file reads as an empty string, so a comparison with "" cannot tell absent from
    // empty; Files answers that.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Every file under `folder`, relative to it.
    static std::vector<std::string> Files(const fs::path& folder) {
        std::vector<std::string> out;
        if (!fs::exists(folder)) return out;
        // The iterator does not descend into linked folders, and is_directory follows links, so a
        // link to a folder is neither listed nor entered. A file written through such a link shows
        // up under its real folder. Sorting makes the result independent of directory order.
        for (auto& e : fs::recursive_directory_iterator(folder))
            if (!e.is_directory()) out.push_back(fs::relative(e.path(), folder).string());
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path root_;
};

TEST_F(ZipHelperTest, FolderRoundTripKeepsFilesAndDropsEmptyFolders) {
    std::string big(100000, '\0');
    // The pattern runs 0, 31, 62 and so on, and repeats every 251 bytes. It holds null and high
    // bytes, which would reveal text handling, yet repeats enough to compress well.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 % 251);
    Write("a/b/c/d.txt", "hello");
    Write("a/b/top.bin", big);
    // An empty file must survive the round trip, while the empty folder made next must not.
    Write("a/b/x/y/z.txt", "");
    fs::create_directories(root_ / "a/b/e");
    std::string archive = (root_ / "out.zip").string();

    ASSERT_TRUE(ZipHelper::CreateZip((root_ / "a/b").string(), archive));
    // No trailing separator on the destination: it still means the folder.
    ASSERT_TRUE(ZipHelper::UnzipFile(archive, (root_ / "dest").string()));

    EXPECT_EQ(Files(root_ / "dest"), (std::vector<std::string>{"c/d.txt", "top.bin", "x/y/z.txt"}));
    EXPECT_FALSE(fs::exists(root_ / "dest/e"));
    EXPECT_EQ(Read(root_ / "dest/c/d.txt"), "hello");
    EXPECT_EQ(Read(root_ / "dest/top.bin"), big);
    EXPECT_LT(fs::file_size(archive), 100000u / 2) << "entries are deflated";
}

TEST_F(ZipHelperTest, ListFormNamesEntriesByTheParentPathAndAnEmptyFolderStillMakesAnArchive) {
    fs::path one = Write("src/one.txt", "1");
    Write("src/deep/two.txt", "2");
    // Entry names are what remains once the parent path, separator included, is taken off:
    // root/src/deep/two.txt becomes deep/two.txt. The folder in the list is packed with its
    // contents.
    ASSERT_TRUE(ZipHelper::CreateZip({one.string(), (root_ / "src/deep").string()}, (root_ / "src/").string(),
                                     (root_ / "list.zip").string()));
    ASSERT_TRUE(ZipHelper::UnzipFile((root_ / "list.zip").string(), (root_ / "out/").string()));
    EXPECT_EQ(Files(root_ / "out"), (std::vector<std::string>{"deep/two.txt", "one.txt"}));

    fs::create_directories(root_ / "empty");
    ASSERT_TRUE(ZipHelper::CreateZip((root_ / "empty").string(), (root_ / "empty.zip").string()));
    EXPECT_TRUE(ZipHelper::UnzipFile((root_ / "empty.zip").string(), (root_ / "out2/").string()));
    // Files also returns an empty list for a folder that does not exist, so this holds whether or
    // not extraction created out2.
    EXPECT_TRUE(Files(root_ / "out2").empty());
}

TEST_F(ZipHelperTest, MissingInputsFailWithALog) {
    engine::LogCapture log;
    EXPECT_FALSE(ZipHelper::CreateZip((root_ / "nothing").string(), (root_ / "a.zip").string()));
    EXPECT_FALSE(ZipHelper::UnzipFile((root_ / "nothing.zip").string(), (root_ / "d/").string()));
    Write("not.zip", "plain text");
    EXPECT_FALSE(ZipHelper::UnzipFile((root_ / "not.zip").string(), (root_ / "d/").string()));
    // One error for each call: a missing source folder, a missing archive and a file that is not
    // an archive.
    EXPECT_EQ(log.Count(engine::LogType::Error), 3u);
}

// An archive whose second entry tries to land outside the destination root/out/dest.
struct HostileEntry {
    const char* label;
    const char* sourcePath;  // under root; its text minus "root/stage/" forms the entry name
    bool linkInDestination;  // root/out/dest/link points at root/out/elsewhere
};

// gtest finds this by argument-dependent lookup and prints the label in place of the raw bytes of
// the struct.
void PrintTo(const HostileEntry& entry, std::ostream* os) {
    *os << entry.label;
}

class ZipHelperHostile : public ZipHelperTest, public ::testing::WithParamInterface<HostileEntry> {};

TEST_P(ZipHelperHostile, IsRefusedAndNothingIsWrittenOutsideTheDestination) {
    const HostileEntry& c = GetParam();
    fs::path stage = root_ / "stage";
    fs::path ok = Write("stage/ok.txt", "ok");
    // Makes stage/sub exist, since the system resolves "stage/sub/../../x.txt" only if each folder
    // along the way is there.
    Write("stage/sub/.keep", "");
    Write("stage/link/x.txt", "evil");
    Write("x.txt", "evil");
    Write("dest-evil/x.txt", "evil");
    fs::path hostile = root_.string() + "/" + c.sourcePath;
    ASSERT_TRUE(fs::exists(hostile)) << hostile;
    std::string archive = (root_ / "hostile.zip").string();
    // Taking root/stage/ off root/stage/../x.txt leaves the entry name "../x.txt". The harmless
    // file is listed first so that it is extracted before the refusal.
    ASSERT_TRUE(ZipHelper::CreateZip({ok.string(), hostile.string()}, stage.string() + "/", archive));

    fs::path out = root_ / "out";
    fs::create_directories(out / "dest");
    fs::create_directories(out / "elsewhere");
    // The entry "link/x.txt" has no parent step in its name; what takes it outside is this link,
    // already waiting in the destination.
    if (c.linkInDestination) fs::create_directory_symlink(out / "elsewhere", out / "dest/link");

    engine::LogCapture log;
    EXPECT_FALSE(ZipHelper::UnzipFile(archive, (out / "dest").string() + "/"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "outside"));
    EXPECT_EQ(Read(out / "dest/ok.txt"), "ok") << "entries before the bad one stay";
    // Lists the whole of out, so a file that slipped into out itself, dest-evil or elsewhere would
    // appear here.
    EXPECT_EQ(Files(out), std::vector<std::string>{"dest/ok.txt"});
}

// The sibling case is there because out/dest-evil begins with the text out/dest: a prefix
// comparison that ignores the separator would accept it. The descent case starts inside the
// destination, so looking at the first step of a name is not enough.
INSTANTIATE_TEST_SUITE_P(
    Entries, ZipHelperHostile,
    ::testing::Values(HostileEntry{"ParentStep", "stage/../x.txt", false},
                      HostileEntry{"ClimbAfterDescent", "stage/sub/../../x.txt", false},
                      HostileEntry{"SiblingSharingThePrefix", "stage/../dest-evil/x.txt", false},
                      HostileEntry{"AbsoluteName", "x.txt", false},  // not under stage: keeps its whole path
                      HostileEntry{"ThroughALinkInTheDestination", "stage/link/x.txt", true}),
    [](const auto& info) { return std::string(info.param.label); });

// Expansion past a cap: the whole archive is refused and nothing of it is left behind, neither in the
// destination nor beside it; a file already there keeps its content.
struct CappedCase {
    const char* label;
    ZipHelper::UnzipLimits limits;
    // Text that the logged error must contain, so that each case fails for its own limit and not
    // for another reason.
    const char* says;
};

void PrintTo(const CappedCase& c, std::ostream* os) {
    *os << c.label;
}

class ZipHelperCapped : public ZipHelperTest, public ::testing::WithParamInterface<CappedCase> {};

TEST_P(ZipHelperCapped, RefusesTheWholeArchiveAndLeavesNothingWritten) {
    const CappedCase& c = GetParam();
    // Three files of 40 000 bytes that deflate to a few hundred: a small archive that expands a lot.
    for (const char* name : {"a.bin", "b.bin", "sub/c.bin"})
        Write(std::string("src/") + name, std::string(40000, 'z'));
    const std::string archive = (root_ / "bomb.zip").string();
    ASSERT_TRUE(ZipHelper::CreateZip((root_ / "src").string(), archive));
    // Confirms that the archive itself is far below the byte limits, so a refusal must come from
    // the expanded size or the number of entries.
    ASSERT_LT(fs::file_size(archive), 2000u);

    // A destination that is there already, with a file the archive would replace...
    fs::path out = root_ / "out";
    Write("out/a.bin", "old");
    engine::LogCapture log;
    EXPECT_FALSE(ZipHelper::UnzipFile(archive, out.string(), c.limits));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, c.says));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "nothing was extracted"));
    EXPECT_EQ(Files(out), std::vector<std::string>{"a.bin"});
    EXPECT_EQ(Read(out / "a.bin"), "old");
    // Counts direct children, folders included, because Files would overlook an empty folder left
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1)
        << "no staging folder stays";

    // ...and one that is not: it is not made.
    EXPECT_FALSE(ZipHelper::UnzipFile(archive, (root_ / "fresh").string(), c.limits));
    EXPECT_FALSE(fs::exists(root_ / "fresh"));
}

// Each case sets one limit and leaves the others at their defaults. 39999 is one byte less than a
// single file, 100000 lies between two files (80000) and three (120000), and 2 is one entry too
// few.
INSTANTIATE_TEST_SUITE_P(
    Limits, ZipHelperCapped,
    ::testing::Values(
        CappedCase{"OneEntryTooLarge", {.maxEntryBytes = 39999}, "more than the limit of 39999 bytes"},
        CappedCase{"TotalTooLarge", {.maxTotalBytes = 100000}, "more than the limit of 100000 bytes"},
        CappedCase{"TooManyEntries", {.maxEntries = 2}, "it has 3 entries, more than the limit of 2"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ZipHelperTest, AnArchiveJustWithinItsLimitsExtracts) {
    for (const char* name : {"a.bin", "b.bin", "sub/c.bin"})
        Write(std::string("src/") + name, std::string(40000, 'z'));
    const std::string archive = (root_ / "fits.zip").string();
    ASSERT_TRUE(ZipHelper::CreateZip((root_ / "src").string(), archive));
    // Exactly the archive's own figures, 3 x 40000 = 120000 bytes in all, which shows that
    // reaching a limit is allowed and only exceeding it is refused.
    ZipHelper::UnzipLimits limits{.maxEntryBytes = 40000, .maxTotalBytes = 120000, .maxEntries = 3};
    ASSERT_TRUE(ZipHelper::UnzipFile(archive, (root_ / "out").string(), limits));
    EXPECT_EQ(Files(root_ / "out"), (std::vector<std::string>{"a.bin", "b.bin", "sub/c.bin"}));
    EXPECT_EQ(Read(root_ / "out/sub/c.bin"), std::string(40000, 'z'));
}

// An archive that declares less than its data expands to is stopped by what really comes, and what it
// had written by then is taken away again.
TEST_F(ZipHelperTest, DataThatRunsPastItsDeclaredSizeIsCappedAndTakenAway) {
    Write("src/first.txt", "small and fine");
    Write("src/second.bin", std::string(200000, 'q'));
    const std::string archive = (root_ / "liar.zip").string();
    ASSERT_TRUE(
        ZipHelper::CreateZip({(root_ / "src/first.txt").string(), (root_ / "src/second.bin").string()},
                             (root_ / "src/").string(), archive));
    // The second entry claims 1000 bytes, in its local header and in the central directory.
    std::string bytes = Read(archive);
    // The numbers are the offsets of the uncompressed size, counted from the signature, in a zip
    // local header and in a central directory record.
    const std::pair<std::string, size_t> headers[] = {{std::string("PK\x03\x04", 4), 22},
                                                      {std::string("PK\x01\x02", 4), 24}};
    for (const auto& [signature, sizeAt] : headers) {
        // The inner find locates the first entry's header, and the search resumes after its four
        // signature bytes, so this is the header of second.bin.
        size_t second = bytes.find(signature, bytes.find(signature) + 4);
        ASSERT_NE(second, std::string::npos);
        // The field is little-endian: E8 03 00 00 is 0x3E8, or 1000.
        const char declared[4] = {static_cast<char>(0xe8), 0x03, 0, 0};
        bytes.replace(second + sizeAt, 4, declared, 4);
    }
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;

    engine::LogCapture log;
    // The declared 1000 bytes fit under 50000, so a check of the headers alone lets the archive
    // through; the 200000 real bytes are noticed during expansion.
    EXPECT_FALSE(ZipHelper::UnzipFile(archive, (root_ / "out").string(), {.maxEntryBytes = 50000}));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "more than it declared")) << "the declared sizes passed";
    EXPECT_FALSE(fs::exists(root_ / "out")) << "the first entry, written whole, is taken away too";
}

}  // namespace
