/*
 * Runs FileHelper on real files in a folder below the temporary cache path. Put and Content go
 * round the helper with plain binary streams, so what it reads or writes is compared with an
 * independent view of the disk. The cases lead from pure path and name functions through property
 * lists, reads and writes to sizes, checksums and the copying and deleting of whole trees.
 * Failures are expected as a false, empty or absent result, often with a logged error naming the
 * path. Callbacks of routines arrive as the test steps frames.
 */
#include "base/FileHelper.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/routine/Routine.h"
#include "support/EngineFixture.h"

namespace {
namespace fs = std::filesystem;
using engine::LogType;

class FileHelperTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        // The base set-up goes first, before the Application is asked for its cache path and a
        // folder is made there.
        EngineTest::SetUp();
        root_ = engine::Application::TemporaryCachePath() + "/files";
        fs::create_directories(root_);
    }
    std::string At(const std::string& relative) const { return root_ + "/" + relative; }
    // Makes the parent folders, so a test can name nested files straight away. The stream is a
    // temporary that closes at the end of its statement, so the text can be read back as soon as
    // Put returns.
    void Put(const std::string& relative, const std::string& text) const {
        fs::create_directories(fs::path(At(relative)).parent_path());
        std::ofstream(At(relative), std::ios::binary) << text;
    }
    // A missing file reads the same as an empty one, so tests that need the difference ask
    // fs::exists as well.
    static std::string Content(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string root_;
};

TEST_F(FileHelperTest, PathAndNameHelpers) {
    // Backslashes are turned into slashes, then everything up to the last occurrence of the root
    // is dropped: root "r" in "r/x/r/y" leaves "y". An absent root leaves the whole path. The
    // extension is cut at the last dot of the whole path, even when that dot belongs to a folder.
    struct Case {
        const char* what;
        std::function<std::string()> run;
        std::string expected;
    } cases[] = {
        {"relative below root",
         [] { return FileHelper::AbsoluteToRelativePath("C:/root", "C:\\root\\a\\b.txt"); }, "a/b.txt"},
        {"path ends with root", [] { return FileHelper::AbsoluteToRelativePath("C:/root", "D:/x/C:/root"); },
         ""},
        {"root absent", [] { return FileHelper::AbsoluteToRelativePath("/nope", "C:\\a\\b"); }, "C:/a/b"},
        {"last root counts", [] { return FileHelper::AbsoluteToRelativePath("r", "r/x/r/y"); }, "y"},
        {"dot in folder", [] { return FileHelper::GetPathWithoutExtension("old.dir/file"); }, "old"},
        {"no dot", [] { return FileHelper::GetPathWithoutExtension("a/b"); }, "a/b"},
        {"last dot", [] { return FileHelper::GetPathWithoutExtension("a.tar.gz"); }, "a.tar"},
        {"padded", [] { return FileHelper::CreateFileName("shot_", 7, ".png", 3); }, "shot_007.png"},
        {"wider than digits", [] { return FileHelper::CreateFileName("shot_", 1234, ".png", 3); },
         "shot_1234.png"},
        {"braces literal", [] { return FileHelper::CreateFileName("{0}_", 5, "}.x", 2); }, "{0}_05}.x"},
        {"negative", [] { return FileHelper::CreateFileName("n", -7, "", 3); }, "n-007"},
    };
    // CreateFileName pads with zeros to the digits asked for and never shortens: 7 with 3 digits
    // gives 007, 1234 stays whole, and the minus sign of -7 is not counted, giving -007.
    for (const Case& c : cases) EXPECT_EQ(c.run(), c.expected) << c.what;

    // The comparison minds case, so ".META" is not caught by ".meta". A folder is judged by its
    // last name alone, and a closing slash does not hide that name.
    struct IgnoreCase {
        std::string name;
        std::vector<std::string> list;
        bool file;
        bool ignored;
    } ignores[] = {
        {"a/b.META", {".meta"}, true, false}, {"a/b.meta", {".meta"}, true, true},
        {"a.d/noext", {""}, true, true},      {"a/b.meta", {}, true, false},
        {"src/.git", {".git"}, false, true},  {"src/.git/", {".git"}, false, true},
        {"src/Git", {".git"}, false, false},
    };
    for (const IgnoreCase& c : ignores)
        EXPECT_EQ(
            c.file ? FileHelper::IsIgnoreFile(c.name, c.list) : FileHelper::IsIgnoreFolder(c.name, c.list),
            c.ignored)
            << c.name;
}

TEST_F(FileHelperTest, AppFolders) {
    // The folder must exist by the time its path is returned, so callers can write into it at
    // once. Only the temporary path ends in a slash, which matters to whoever appends a name.
    std::string writable = FileHelper::GetWritableFolderPath("saves");
    EXPECT_EQ(writable, engine::Application::PersistentDataPath() + "/saves");
    EXPECT_TRUE(fs::is_directory(writable));
    EXPECT_EQ(FileHelper::GetCachesFolderPath("saves"), writable);
    EXPECT_EQ(FileHelper::GetTemporaryFolderPath(), engine::Application::TemporaryCachePath() + "/");
}

TEST_F(FileHelperTest, ShippedRemoteConfigReadsAsArrayOfDictionaries) {
    auto items = FileHelper::ReadStreamingAssetsPlistArray("store/remoteconfig.plist");
    ASSERT_TRUE(items.has_value());
    // Asserted, not merely expected, because the first entry is indexed further down.
    ASSERT_GE(items->size(), 4u);
    for (const auto& item : *items) {
        ASSERT_TRUE(item.is_object());
        EXPECT_TRUE(item["ConfigId"].is_string());
        EXPECT_TRUE(item["DefaultValue"].is_string());
    }
    EXPECT_EQ((*items)[0]["ConfigId"], "confversion");
    EXPECT_EQ((*items)[0]["DefaultValue"], "1260");

    engine::LogCapture log;
    // The same file that was just read as an array is refused as a dictionary: the kind of the
    // outermost value decides, and a mismatch gives no value plus an error.
    EXPECT_FALSE(FileHelper::ReadStreamingAssetsPlist("store/remoteconfig.plist").has_value());
    EXPECT_TRUE(log.Contains(LogType::Error, "does not hold a dictionary"));
    EXPECT_FALSE(FileHelper::ReadStreamingAssetsPlistArray("store/missing.plist").has_value());
    EXPECT_TRUE(log.Contains(LogType::Error, "File not exist at: "));
}

// Property lists from the tests' own data folder in place of the shipped one.
class FileHelperPlistTest : public FileHelperTest {
protected:
    void Configure(engine::EngineOptions& options) override {
        // __FILE__ is the path the compiler was given, so the data folder beside this source has
        // to be reachable under that path when the tests run.
        options.assetsDir = (fs::path(__FILE__).parent_path() / "data").string();
    }
};

TEST_F(FileHelperPlistTest, BinaryListsReadFromTheirBytesAndDamagedOnesAreRefused) {
    auto products = FileHelper::ReadStreamingAssetsPlistArray("lists/products.bplist");
    ASSERT_TRUE(products.has_value());
    ASSERT_EQ(products->size(), 2u);
    EXPECT_EQ((*products)[0]["productID"], "snoopwellnoads");
    // The three escaped bytes are the euro sign in UTF-8. Binary property lists keep text outside
    // ASCII as UTF-16, so the reader has to convert it.
    EXPECT_EQ((*products)[0]["productPrice"], "3,49 \xE2\x82\xAC");

    engine::LogCapture log;
    // One refusal logs two errors: the first tells what is wrong inside the list, the second which
    // list could not be read.
    EXPECT_FALSE(FileHelper::ReadStreamingAssetsPlist("lists/key-nul.bplist").has_value());
    EXPECT_TRUE(log.Contains(LogType::Error, "lists/key-nul.bplist has a dictionary key holding U+0000"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Cannot read the property list lists/key-nul.bplist"));
}

TEST_F(FileHelperTest, ByteReadsKeepEveryByte) {
    // The length is given because the data holds a zero byte, where a C string would end. The
    // first three bytes are a UTF-8 byte-order mark, which a byte read must keep although a text
    // read drops it.
    const std::string bytes("\xEF\xBB\xBF\xFF\x00\xFE", 6);
    Put("b.bin", bytes);
    const std::vector<uint8_t> expected(bytes.begin(), bytes.end());
    for (const std::string& path : {At("b.bin"), "file://" + At("b.bin")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(FileHelper::ReadFileAllBytes(path), expected);
    }
    // An empty file gives a value without bytes, while a missing file or a folder gives no value
    // at all.
    Put("empty.bin", "");
    EXPECT_EQ(FileHelper::ReadFileAllBytes(At("empty.bin")), std::vector<uint8_t>());

    engine::LogCapture log;
    EXPECT_FALSE(FileHelper::ReadFileAllBytes(At("none.bin")).has_value());
    EXPECT_TRUE(log.Contains(LogType::Error, "File not exist at: " + At("none.bin")));
    EXPECT_FALSE(FileHelper::ReadFileAllBytes(root_).has_value());
}

TEST_F(FileHelperTest, TextReadsOfFilesAndAddresses) {
    Put("t.txt", "\xEF\xBB\xBFhello");
    EXPECT_EQ(FileHelper::ReadFileAllText(At("t.txt")), "hello");
    EXPECT_EQ(FileHelper::ReadFileAllText("file://" + At("t.txt")), "hello");

    engine::LogCapture log;
    // Text comes back as a plain string, so only the logged error tells a missing file from an
    // empty one.
    EXPECT_EQ(FileHelper::ReadFileAllText(At("none.txt")), "");
    EXPECT_TRUE(log.Contains(LogType::Error, "File not exist at: " + At("none.txt")));
}

TEST_F(FileHelperTest, TextRoutineCallsBackOnTheNextFrameOrNotAtAll) {
    Put("t.txt", "hello");
    std::vector<std::string> got;
    // The callback is held back until the next frame even though the file is on disk. It writes to
    // got by reference, so got has to outlive the routine.
    engine::Routines::Start(
        FileHelper::ReadFileAllText(At("t.txt"), [&](const std::string& t) { got.push_back(t); }));
    EXPECT_TRUE(got.empty());
    Frames(1);
    EXPECT_EQ(got, std::vector<std::string>{"hello"});

    engine::LogCapture log;
    engine::Routines::Start(
        FileHelper::ReadFileAllText(At("none.txt"), [&](const std::string& t) { got.push_back(t); }));
    // A success needs one frame; three leave room for a late callback to show itself, and the
    // count still stays at 1.
    Frames(3);
    EXPECT_EQ(got.size(), 1u);
    EXPECT_TRUE(log.Contains(LogType::Error, "File not exist at: "));
}

TEST_F(FileHelperTest, WriteBytesTakesTheFirstLengthBytesAndRefusesMoreThanGiven) {
    const std::vector<uint8_t> five = {'a', 'b', 'c', 'd', 'e'};
    // The folder "new" is made on the way. CreateAssetbundleFile, at the end of this test, does
    // not do that and fails when the folder is missing.
    ASSERT_TRUE(FileHelper::WriteBytesToFile(At("new/w.bin"), five, 3));
    EXPECT_EQ(Content(At("new/w.bin")), "abc");

    engine::LogCapture log;
    // Nine bytes are asked for and five are there. The refusal has to come before the file is
    // opened for writing, or the earlier "abc" would be lost.
    EXPECT_FALSE(FileHelper::WriteBytesToFile(At("new/w.bin"), five, 9));
    EXPECT_EQ(Content(At("new/w.bin")), "abc");
    EXPECT_EQ(log.Count(LogType::Error), 1u);

    // Zero is a valid length and leaves an empty file.
    ASSERT_TRUE(FileHelper::WriteBytesToFile(At("new/w.bin"), five, 0));
    EXPECT_EQ(Content(At("new/w.bin")), "");
    EXPECT_FALSE(FileHelper::CreateAssetbundleFile(At("nofolder/x.bin"), five, 5));
}

TEST_F(FileHelperTest, SizesAndChecksums) {
    for (const char* name : {"s/a", "s/b", "s/sub/c"}) Put(name, std::string(1500, 'x'));
    // Each file is cut to whole kilobytes before the sum, subfolders included: 1500 bytes count as
    // 1, so three files make 3, where 4500 bytes cut once would make 4. GetFileSize counts single
    // bytes.
    EXPECT_EQ(FileHelper::GetAllFileSize(At("s")), 3);
    EXPECT_EQ(FileHelper::GetAllFileSize(At("missing")), 0);
    EXPECT_EQ(FileHelper::GetFileSize(At("s/a")), 1500);
    EXPECT_EQ(FileHelper::GetFileSize(At("missing")), 0);
    Put("abc", "abc");
    // This is the standard CRC-32 of "abc". The 0 for a missing file is also the CRC-32 of no
    // bytes, so the result alone cannot tell the two apart.
    EXPECT_EQ(FileHelper::GetFileCrc(At("abc")), 0x352441C2u);
    EXPECT_EQ(FileHelper::GetFileCrc(At("missing")), 0u);
}

TEST_F(FileHelperTest, CopyFileNeedsOverwriteToReplace) {
    Put("a.txt", "new");
    Put("b.txt", "old");
    // Overwriting is allowed here, yet b.txt still holds "old" further down: a missing source must
    // be noticed before the target is touched.
    EXPECT_FALSE(FileHelper::CopyFile(At("none.txt"), At("b.txt"), true));
    engine::LogCapture log;
    EXPECT_FALSE(FileHelper::CopyFile(At("a.txt"), At("b.txt"), false));
    EXPECT_EQ(Content(At("b.txt")), "old");
    EXPECT_TRUE(log.Contains(LogType::Error, "the target exists"));
    EXPECT_TRUE(FileHelper::CopyFile(At("a.txt"), At("b.txt"), true));
    EXPECT_EQ(Content(At("b.txt")), "new");
    EXPECT_TRUE(FileHelper::CopyFile(At("a.txt"), At("deep/er/c.txt"), false));
}

TEST_F(FileHelperTest, TreeCopySkipsIgnoredAndKeepsExistingWithoutCover) {
    Put("src/keep.txt", "src");
    Put("src/skip.meta", "m");
    Put("src/sub/deep.txt", "d");
    Put("src/onlymeta/x.meta", "m");
    Put("src/.git/HEAD", "h");
    Put("dst/keep.txt", "mine");
    std::vector<std::string> notified;
    auto notify = [&](const std::string& t) { notified.push_back(t); };

    EXPECT_TRUE(
        FileHelper::CopyDirectoryAllChildren(At("src"), At("dst"), {".meta"}, {".git"}, false, notify));
    EXPECT_EQ(Content(At("dst/keep.txt")), "mine");
    EXPECT_EQ(Content(At("dst/sub/deep.txt")), "d");
    EXPECT_FALSE(fs::exists(At("dst/skip.meta")));
    EXPECT_FALSE(fs::exists(At("dst/onlymeta")));
    EXPECT_FALSE(fs::exists(At("dst/.git")));
    EXPECT_EQ(notified, std::vector<std::string>{At("dst/sub/deep.txt")});

    EXPECT_TRUE(FileHelper::CopyDirectoryAllChildren(At("src"), At("dst"), {}, {}, true, nullptr));
    EXPECT_EQ(Content(At("dst/keep.txt")), "src");
    // The list of ignored folders applies to the source folder itself too: nothing is copied, and
    // that still counts as success.
    EXPECT_TRUE(
        FileHelper::CopyDirectoryAllChildren(At("src/.git"), At("dst2"), {}, {".git"}, true, nullptr));
    EXPECT_FALSE(fs::exists(At("dst2")));
}

TEST_F(FileHelperTest, FlatCopyEmptiesTheTargetAndRefusesNameClashes) {
    Put("src/a/b.txt", "ab");
    Put("src/top.txt", "top");
    Put("src/x.meta", "m");
    Put("out/stale.txt", "stale");
    // A flat name joins the parts of the relative path with "_", so a/b.txt becomes a_b.txt.
    EXPECT_TRUE(FileHelper::CopyDirectoryToFlatFolder(At("src"), At("out"), {".meta"}));
    EXPECT_EQ(Content(At("out/a_b.txt")), "ab");
    EXPECT_EQ(Content(At("out/top.txt")), "top");
    EXPECT_FALSE(fs::exists(At("out/x.meta")));
    EXPECT_FALSE(fs::exists(At("out/stale.txt")));

    // a/b_c.txt and a_b/c.txt would both be a_b_c.txt: nothing is deleted or copied.
    Put("clash/a/b_c.txt", "1");
    Put("clash/a_b/c.txt", "2");
    engine::LogCapture log;
    EXPECT_FALSE(FileHelper::CopyDirectoryToFlatFolder(At("clash"), At("out"), {}));
    EXPECT_TRUE(log.Contains(LogType::Error, "a_b_c.txt"));
    // Left from the first copy, which shows that name clashes are looked for before the target is
    // emptied.
    EXPECT_EQ(Content(At("out/a_b.txt")), "ab");
    EXPECT_FALSE(fs::exists(At("out/a_b_c.txt")));
}

TEST_F(FileHelperTest, DeletingFiles) {
    Put("d/f.txt", "x");
    EXPECT_TRUE(FileHelper::DeleteFiles(At("d"), "f.txt"));
    EXPECT_FALSE(fs::exists(At("d/f.txt")));
    // The file is gone by now, and finding nothing to delete is reported as false.
    EXPECT_FALSE(FileHelper::DeleteFiles(At("d"), "f.txt"));
    EXPECT_FALSE(FileHelper::DeleteFiles(At("none"), "f.txt"));

    Put("d/g.txt", "x");
    EXPECT_TRUE(FileHelper::DeleteFile(At("d/"), "g.txt"));
    EXPECT_FALSE(fs::exists(At("d/g.txt")));

    Put("c/plain.txt", "x");
    Put("c/.hidden", "x");
    Put("c/sub/inner.txt", "x");
    Put("c/.kept/inner.txt", "x");
    // The attribute names what to spare. A leading dot counts as hidden, so .hidden stays and
    // .kept stays with its contents, while plain.txt and the whole of sub go.
    FileHelper::DeleteAllChild(At("c"), FileAttributes::Hidden);
    EXPECT_FALSE(fs::exists(At("c/plain.txt")));
    EXPECT_FALSE(fs::exists(At("c/sub")));
    EXPECT_TRUE(fs::exists(At("c/.hidden")));
    EXPECT_TRUE(fs::exists(At("c/.kept/inner.txt")));
}

}  // namespace
