// FileHelper's reads and copies of addresses ("://"), served by a loopback server or as file:// addresses.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "base/FileHelper.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/net/Net.h"
#include "engine/routine/Routine.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"

namespace {
namespace fs = std::filesystem;
using engine::LogType;
using enginetest::LoopbackReply;
using enginetest::LoopbackServer;

// A reply that outlasts every wait of these tests; the server cuts it short when it stops.
constexpr int kStalledMs = 50000;
// The longest real wait, in seconds. It is well below the 50 seconds of a stalled reply, so a test
// that hangs on such a reply fails before the reply could arrive and hide it.
constexpr double kGuardSeconds = 20.0;

// Opposite corners of a picture with unequal sides are marked, so swapped sides or flipped rows
// show after decoding. The alpha of 128 shows whether transparency survives the trip.
std::vector<uint8_t> Png() {
    engine::Texture2D texture(2, 3);
    texture.SetPixel32(0, 0, {255, 0, 0, 255});
    texture.SetPixel32(1, 2, {0, 0, 255, 128});
    return texture.EncodeToPNG();
}

// Built from iterators and not from a C string, because PNG data holds zero bytes.
std::string AsText(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

class FileHelperWebTest : public enginetest::EngineTest {
protected:
    // As a member the server exists before SetUp runs, so its address can go into the engine's
    // options, and it is destroyed only after TearDown.
    LoopbackServer server;
    std::string root;

    void SetUp() override {
        EngineTest::SetUp();
        // Test processes run side by side: the process id keeps their folders apart.
        root = (fs::temp_directory_path() / ("snoopwell-fileweb-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                   .string();
        // A process id can come round again, so a folder left by an earlier run is cleared first.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        // The limit is shared by all callers of FileHelper, not held per test. Without this reset
        // the short wait of the stalled-server test would carry over to later tests in the
        // process.
        FileHelper::SetBlockingWaitSeconds(FileHelper::kBlockingWaitSeconds);
        EngineTest::TearDown();
        // The form with an error code keeps a failed clean-up from throwing out of the tear-down.
        // The folder goes last, after the engine has been taken down.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    std::string At(const std::string& relative) const { return root + "/" + relative; }
    void Put(const std::string& relative, const std::string& content) const {
        fs::create_directories(fs::path(At(relative)).parent_path());
        std::ofstream(At(relative), std::ios::binary) << content;
    }
    static std::string Content(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Steps frames until pred holds, giving the network thread real time between them. The real-time
    // bound only guards against a hang; nothing is asserted about how long it took.
    static bool StepUntil(const std::function<bool()>& pred) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kGuardSeconds);
        // A false from RunUntil is not yet a failure: the loop runs more frames until the guard
        // time is over. The steady clock keeps that bound free of changes to the system time.
        while (!engine::Engine::RunUntil(pred, kDt)) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::yield();
        }
        return true;
    }
    // True means only that the routine is over, not that it succeeded, so callers still check what
    // was delivered.
    static bool Finishes(engine::RoutineHandle handle) {
        return StepUntil([handle] { return !handle.IsRunning(); });
    }
};

TEST_F(FileHelperWebTest, TextReadsOfAddressesBlockingAndAsRoutine) {
    server.On("/clue.txt", {"the butler did it"});
    Put("local.txt", "\xEF\xBB\xBFon disk");
    // "é" in UTF-16LE, with no byte-order mark: only the encoding asked for can read it.
    server.On("/wide.txt", {std::string("\xE9\x00", 2)});
    struct Case {
        std::string url;
        TextEncoding encoding;
        std::string text;
    } cases[] = {
        {server.Url("/clue.txt"), TextEncoding::UTF8, "the butler did it"},
        {"file://" + At("local.txt"), TextEncoding::UTF8, "on disk"},
        {server.Url("/wide.txt"), TextEncoding::Unicode, "\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        engine::LogCapture log;
        // The blocking read and the routine read the same address in turn and have to agree on the
        // text, under one capture that must stay free of errors.
        EXPECT_EQ(FileHelper::ReadFileAllText(c.url, c.encoding), c.text);

        std::vector<std::string> got;
        auto handle = engine::Routines::Start(
            FileHelper::ReadFileAllText(c.url, c.encoding, [&](const std::string& t) { got.push_back(t); }));
        EXPECT_TRUE(got.empty());  // a request never answers inside the call that sent it
        // Asserted, because without an end to the routine the comparison of got would say nothing
        // about the read.
        ASSERT_TRUE(Finishes(handle));
        EXPECT_EQ(got, std::vector<std::string>{c.text});
        EXPECT_EQ(log.Count(LogType::Error), 0u);
    }
    EXPECT_EQ(FileHelper::ReadFileAllText(server.Url("/clue.txt")), "the butler did it");
}

TEST_F(FileHelperWebTest, FailedRequestGivesNoTextAndIsLogged) {
    // The reply carries a readable body on purpose: handing it on as the file's text would be the
    // mistake to catch.
    server.On("/gone.txt", {404, "<html>no such file</html>"});
    std::string url = server.Url("/gone.txt");
    engine::LogCapture log;
    EXPECT_EQ(FileHelper::ReadFileAllText(url), "");
    EXPECT_TRUE(log.Contains(LogType::Error, "Cannot read " + url + ": 404 Not Found"));

    // The routine still calls back, once, with no text: the error page is not the file.
    std::vector<std::string> got;
    auto handle = engine::Routines::Start(
        FileHelper::ReadFileAllText(url, [&](const std::string& t) { got.push_back(t); }));
    ASSERT_TRUE(Finishes(handle));
    EXPECT_EQ(got, std::vector<std::string>{""});
    // One error from the blocking read and one from the routine; the failure is not logged twice
    // by either.
    EXPECT_EQ(log.Count(LogType::Error), 2u);
}

TEST_F(FileHelperWebTest, TextureReadsDecodeTheServedPng) {
    server.On("/shot.png", LoopbackReply(AsText(Png())).ContentType("image/png"));
    // ASSERT_NE leaves only this lambda when it fails, not the test, but that is enough to keep a
    // null texture from being dereferenced below it.
    auto check = [](const std::shared_ptr<engine::Texture2D>& texture) {
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->Width(), 2);
        EXPECT_EQ(texture->Height(), 3);
        EXPECT_EQ(texture->GetPixel32(0, 0), engine::Color32(255, 0, 0, 255));
        EXPECT_EQ(texture->GetPixel32(1, 2), engine::Color32(0, 0, 255, 128));
    };
    check(FileHelper::ReadTexture(server.Url("/shot.png")));

    std::shared_ptr<engine::Texture2D> delivered;
    int calls = 0;
    auto handle = engine::Routines::Start(
        FileHelper::ReadTexture(server.Url("/shot.png"), [&](std::shared_ptr<engine::Texture2D> t) {
            // The texture is moved into a variable of the test, which keeps it alive after the
            // routine has ended.
            delivered = std::move(t);
            ++calls;
        }));
    ASSERT_TRUE(Finishes(handle));
    EXPECT_EQ(calls, 1);
    check(delivered);
}

TEST_F(FileHelperWebTest, TextureReadOfAPlainPathNeverLooksAtTheDisk) {
    std::vector<uint8_t> png = Png();
    // The file really exists under the second path of the loop, so a null result there comes from
    // the missing "://" and not from a missing file.
    Put("a.png", AsText(png));
    engine::LogCapture log;
    for (const std::string& path : {std::string("/data/a.png"), At("a.png")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(FileHelper::ReadTexture(path), nullptr);
        int calls = 0;
        // Starts out holding a texture, so the null expected later can only have come from the
        // callback.
        std::shared_ptr<engine::Texture2D> delivered = std::make_shared<engine::Texture2D>();
        // The handle is dropped because this routine has nothing to wait for: its callback has
        // already run when Start returns.
        engine::Routines::Start(FileHelper::ReadTexture(path, [&](std::shared_ptr<engine::Texture2D> t) {
            delivered = std::move(t);
            ++calls;
        }));
        EXPECT_EQ(calls, 1);  // at once, before any frame
        EXPECT_EQ(delivered, nullptr);
    }
    // A plain path is turned down silently, unlike a failed request, which logs an error.
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    // The same file as an address is read.
    EXPECT_NE(FileHelper::ReadTexture("file://" + At("a.png")), nullptr);
}

TEST_F(FileHelperWebTest, TextureReadsThatBringNoImageGiveNullAndAreLogged) {
    server.On("/missing.png", {404, "not here"});
    server.On("/text.png", {"this is not a picture"});
    // Two different failures with one outcome: the first request is answered with 404, the second
    // brings bytes that do not decode as an image. Both must give null and name the address in the
    // log.
    for (const char* path : {"/missing.png", "/text.png"}) {
        SCOPED_TRACE(path);
        std::string url = server.Url(path);
        engine::LogCapture log;
        EXPECT_EQ(FileHelper::ReadTexture(url), nullptr);
        EXPECT_TRUE(log.Contains(LogType::Error, "Cannot read the texture " + url));

        int calls = 0;
        // Filled beforehand for the same reason: an untouched variable must not pass for a
        // delivered null.
        std::shared_ptr<engine::Texture2D> delivered = std::make_shared<engine::Texture2D>();
        auto handle =
            engine::Routines::Start(FileHelper::ReadTexture(url, [&](std::shared_ptr<engine::Texture2D> t) {
                delivered = std::move(t);
                ++calls;
            }));
        ASSERT_TRUE(Finishes(handle));
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(delivered, nullptr);
    }
}

TEST_F(FileHelperWebTest, CopiesFetchTheSourceAndReplaceTheTarget) {
    // Three letters, a zero byte and three more make 7. A copy that treated the body as a C string
    // would stop after "bun".
    server.On("/bundle.bin", {std::string("bun\0dle", 7)});
    Put("shipped dir/x#1.bin", "shipped");
    // Longer than the 7 bytes that replace it, so a write that did not cut the file would leave a
    // tail. Only the first case finds it in place, since the loop removes the target after each
    // blocking copy.
    Put("out/old.bin", "old content that is longer");
    struct Case {
        std::string src;
        std::string expected;
    } cases[] = {
        {server.Url("/bundle.bin"), std::string("bun\0dle", 7)},
        // A plain path with characters an address cannot hold still names its file; an address is
        // taken as it is written.
        {At("shipped dir/x#1.bin"), "shipped"},
        {"file://" + At("shipped%20dir/x%231.bin"), "shipped"},
    };
    // In an address %20 stands for a space and %23 for "#", so "shipped%20dir/x%231.bin" leads to
    // the same file as the plain path. Taken as a plain path it would name another file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.src);
        engine::LogCapture log;
        ASSERT_TRUE(FileHelper::SyncCopyStreamingAssetsToFile(c.src, At("out/old.bin")));
        EXPECT_EQ(Content(At("out/old.bin")), c.expected);
        fs::remove(At("out/old.bin"));

        // Neither "new" nor "new/deep" exists yet, so the routine has to make both. They are
        // removed after each case to keep this true for the next one.
        auto handle =
            engine::Routines::Start(FileHelper::CopyStreamingAssetsToFile(c.src, At("new/deep/a.bin")));
        ASSERT_TRUE(Finishes(handle));
        EXPECT_EQ(Content(At("new/deep/a.bin")), c.expected);
        fs::remove_all(At("new"));
        EXPECT_EQ(log.Count(LogType::Error), 0u);
    }
    // The addresses went out as they were, never with "file:///" in front.
    EXPECT_EQ(server.RequestCount(), 2u);
}

TEST_F(FileHelperWebTest, FailedCopyIsLoggedAndWritesNothing) {
    server.On("/gone.bin", {404, "not here"});
    std::string url = server.Url("/gone.bin");
    Put("keep.bin", "mine");
    engine::LogCapture log;

    EXPECT_FALSE(FileHelper::SyncCopyStreamingAssetsToFile(url, At("keep.bin")));
    // The two forms word the failure differently: the blocking copy on one line, the routine on
    // one line each for status, address, source and target. Both name the address really fetched,
    // which need not be the source as given.
    EXPECT_TRUE(
        log.Contains(LogType::Error, "404 Not Found:" + url + " src:" + url + " dest:" + At("keep.bin")));
    auto handle = engine::Routines::Start(FileHelper::CopyStreamingAssetsToFile(url, At("keep.bin")));
    ASSERT_TRUE(Finishes(handle));
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "404 Not Found\nurl:" + url + "\nsrc :" + url + "\ndest:" + At("keep.bin")));
    EXPECT_EQ(Content(At("keep.bin")), "mine");

    // A missing plain source is fetched as "file:///" followed by the whole path.
    handle = engine::Routines::Start(FileHelper::CopyStreamingAssetsToFile("/sd/x.bin", At("out/c.bin")));
    ASSERT_TRUE(Finishes(handle));
    EXPECT_TRUE(
        log.Contains(LogType::Error, "\nurl:file:////sd/x.bin\nsrc :/sd/x.bin\ndest:" + At("out/c.bin")));
    EXPECT_FALSE(FileHelper::SyncCopyStreamingAssetsToFile("/sd/x.bin", At("out/d.bin")));
    EXPECT_TRUE(log.Contains(LogType::Error, ":file:////sd/x.bin src:/sd/x.bin dest:" + At("out/d.bin")));
    // The target's folder is not made until the source has been fetched, so a failed copy leaves
    // no empty folder behind.
    EXPECT_FALSE(fs::exists(At("out")));
    // Two errors for the served address and two for the plain path, one from each form of the
    // copy.
    EXPECT_EQ(log.Count(LogType::Error), 4u);
}

TEST_F(FileHelperWebTest, BlockingFormsGiveUpOnAStalledServer) {
    server.On("/stalled", LoopbackReply("too late").Delay(kStalledMs));
    // Each of the three blocking calls below gives up after 0.2 seconds, against a reply that is
    // held back for 50.
    FileHelper::SetBlockingWaitSeconds(0.2f);
    std::string url = server.Url("/stalled");
    engine::LogCapture log;

    EXPECT_EQ(FileHelper::ReadFileAllText(url), "");
    EXPECT_EQ(FileHelper::ReadTexture(url), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 0u);  // a read that ran out of time is not an error

    // Unlike the reads, a copy that runs out of time does log an error, and it leaves no partial
    // file.
    EXPECT_FALSE(FileHelper::SyncCopyStreamingAssetsToFile(url, At("out.bin")));
    EXPECT_TRUE(log.Contains(LogType::Error, "gave up waiting for " + url));
    EXPECT_FALSE(fs::exists(At("out.bin")));

    // The requests given up on were stopped, not left waiting for the server.
    EXPECT_TRUE(StepUntil([] { return engine::Net::PendingRequestCount() == 0; }));
}

TEST_F(FileHelperWebTest, StoppedRoutineStopsItsRequest) {
    server.On("/stalled", LoopbackReply("too late").Delay(kStalledMs));
    // Shared by the two reading routines. The copy has no callback, so its target file is checked
    // instead.
    int calls = 0;
    std::vector<engine::RoutineHandle> handles = {
        engine::Routines::Start(
            FileHelper::ReadFileAllText(server.Url("/stalled"), [&](const std::string&) { ++calls; })),
        engine::Routines::Start(FileHelper::ReadTexture(
            server.Url("/stalled"), [&](std::shared_ptr<engine::Texture2D>) { ++calls; })),
        engine::Routines::Start(FileHelper::CopyStreamingAssetsToFile(server.Url("/stalled"), At("out.bin"))),
    };
    Frames(1);
    // All three requests must have reached the server before they are stopped; otherwise the test
    // could pass without a request ever being under way.
    ASSERT_TRUE(server.WaitForRequests(3, kGuardSeconds));
    for (const auto& handle : handles) engine::Routines::Stop(handle);
    EXPECT_TRUE(StepUntil([] { return engine::Net::PendingRequestCount() == 0; }));
    // More frames after the requests are gone, so a callback that was still queued would be
    // counted.
    Frames(2);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(fs::exists(At("out.bin")));
}

// The read-only data folder as an address, as on phones where the app package is not a folder.
class FileHelperServedDataTest : public FileHelperWebTest {
protected:
    // The server belongs to the base fixture and is already constructed when the options are
    // filled in, so its address can be used here.
    void Configure(engine::EngineOptions& options) override { options.assetsDir = server.Url("/pack"); }
};

TEST_F(FileHelperServedDataTest, StreamingAssetsReadsJoinTheServedFolder) {
    // Asserted first because the replies below are registered under exactly this path; with
    // another join the reads would miss them and fail for a less obvious reason.
    ASSERT_EQ(engine::Application::StreamingAssetsPath(), server.Url("/pack/StreamingAssets"));
    server.On("/pack/StreamingAssets/settingasset.json", {"{\"GameName\":\"Snoopwell\"}"});
    server.On("/pack/StreamingAssets/ui/icon.png", LoopbackReply(AsText(Png())).ContentType("image/png"));

    EXPECT_EQ(FileHelper::ReadStreamingAssetsFileAllText("settingasset.json"),
              "{\"GameName\":\"Snoopwell\"}");
    std::string text;
    // The callback writes to text by reference, so the test waits for the routine to end before it
    // looks.
    auto handle = engine::Routines::Start(FileHelper::ReadStreamingAssetsFileAllText(
        "settingasset.json", [&](const std::string& t) { text = t; }));
    ASSERT_TRUE(Finishes(handle));
    EXPECT_EQ(text, "{\"GameName\":\"Snoopwell\"}");

    auto texture = FileHelper::ReadStreamingAssetsTexture("ui/icon.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 2);
    std::shared_ptr<engine::Texture2D> delivered;
    // The handle can be used again because the text routine before it has already finished.
    handle = engine::Routines::Start(FileHelper::ReadStreamingAssetsTexture(
        "ui/icon.png", [&](std::shared_ptr<engine::Texture2D> t) { delivered = std::move(t); }));
    ASSERT_TRUE(Finishes(handle));
    ASSERT_NE(delivered, nullptr);
    // The height of 3 comes from Png(), as does the width of 2 checked on the blocking read.
    EXPECT_EQ(delivered->Height(), 3);
}

}  // namespace
