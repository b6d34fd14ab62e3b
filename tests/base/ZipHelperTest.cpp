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

    fs::path Write(const fs::path& relative, const std::string& content) {
        fs::path p = root_ / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }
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
        for (auto& e : fs::recursive_directory_iterator(folder))
            if (!e.is_directory()) out.push_back(fs::relative(e.path(), folder).string());
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path root_;
};

TEST_F(ZipHelperTest, FolderRoundTripKeepsFilesAndDropsEmptyFolders) {
    std::string big(100000, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 % 251);
    Write("a/b/c/d.txt", "hello");
    Write("a/b/top.bin", big);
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
    ASSERT_TRUE(ZipHelper::CreateZip({one.string(), (root_ / "src/deep").string()}, (root_ / "src/").string(),
                                     (root_ / "list.zip").string()));
    ASSERT_TRUE(ZipHelper::UnzipFile((root_ / "list.zip").string(), (root_ / "out/").string()));
    EXPECT_EQ(Files(root_ / "out"), (std::vector<std::string>{"deep/two.txt", "one.txt"}));

    fs::create_directories(root_ / "empty");
    ASSERT_TRUE(ZipHelper::CreateZip((root_ / "empty").string(), (root_ / "empty.zip").string()));
    EXPECT_TRUE(ZipHelper::UnzipFile((root_ / "empty.zip").string(), (root_ / "out2/").string()));
    EXPECT_TRUE(Files(root_ / "out2").empty());
}

TEST_F(ZipHelperTest, MissingInputsFailWithALog) {
    engine::LogCapture log;
    EXPECT_FALSE(ZipHelper::CreateZip((root_ / "nothing").string(), (root_ / "a.zip").string()));
    EXPECT_FALSE(ZipHelper::UnzipFile((root_ / "nothing.zip").string(), (root_ / "d/").string()));
    Write("not.zip", "plain text");
    EXPECT_FALSE(ZipHelper::UnzipFile((root_ / "not.zip").string(), (root_ / "d/").string()));
    EXPECT_EQ(log.Count(engine::LogType::Error), 3u);
}

// An archive whose second entry tries to land outside the destination root/out/dest.
struct HostileEntry {
    const char* label;
    const char* sourcePath;  // under root; its text minus "root/stage/" forms the entry name
    bool linkInDestination;  // root/out/dest/link points at root/out/elsewhere
};

void PrintTo(const HostileEntry& entry, std::ostream* os) {
    *os << entry.label;
}

class ZipHelperHostile : public ZipHelperTest, public ::testing::WithParamInterface<HostileEntry> {};

TEST_P(ZipHelperHostile, IsRefusedAndNothingIsWrittenOutsideTheDestination) {
    const HostileEntry& c = GetParam();
    fs::path stage = root_ / "stage";
    fs::path ok = Write("stage/ok.txt", "ok");
    Write("stage/sub/.keep", "");
    Write("stage/link/x.txt", "evil");
    Write("x.txt", "evil");
    Write("dest-evil/x.txt", "evil");
    fs::path hostile = root_.string() + "/" + c.sourcePath;
    ASSERT_TRUE(fs::exists(hostile)) << hostile;
    std::string archive = (root_ / "hostile.zip").string();
    ASSERT_TRUE(ZipHelper::CreateZip({ok.string(), hostile.string()}, stage.string() + "/", archive));

    fs::path out = root_ / "out";
    fs::create_directories(out / "dest");
    fs::create_directories(out / "elsewhere");
    if (c.linkInDestination) fs::create_directory_symlink(out / "elsewhere", out / "dest/link");

    engine::LogCapture log;
    EXPECT_FALSE(ZipHelper::UnzipFile(archive, (out / "dest").string() + "/"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "outside"));
    EXPECT_EQ(Read(out / "dest/ok.txt"), "ok") << "entries before the bad one stay";
    EXPECT_EQ(Files(out), std::vector<std::string>{"dest/ok.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ZipHelperHostile,
    ::testing::Values(HostileEntry{"ParentStep", "stage/../x.txt", false},
                      HostileEntry{"ClimbAfterDescent", "stage/sub/../../x.txt", false},
                      HostileEntry{"SiblingSharingThePrefix", "stage/../dest-evil/x.txt", false},
                      HostileEntry{"AbsoluteName", "x.txt", false},  // not under stage: keeps its whole path
                      HostileEntry{"ThroughALinkInTheDestination", "stage/link/x.txt", true}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
