/*
 * Checks CRC32 and MD5 digests of text, byte arrays and files, then the MD5 variant that hashes on
 * a worker thread. In that variant a scene object polls the worker, passes the digest to the
 * callback on the main thread and then disappears, so these tests have to step engine frames.
 */
#include "base/CryptUtils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {

struct DigestCase {
    const char* text;
    uint32_t crc;
    // Base64 of the four CRC bytes, lowest first: 0x352441C2 is encoded as C2 41 24 35, giving
    // "wkEkNQ==".
    const char* crcBase64;
    const char* md5;
};

class CryptUtilsDigest : public ::testing::TestWithParam<DigestCase> {};

TEST_P(CryptUtilsDigest, KnownVectors) {
    const DigestCase& c = GetParam();
    // The function returns a signed value, so a CRC with the top bit set, such as 0xCBF43926,
    // compares as a negative number.
    EXPECT_EQ(CryptUtils::CRC32(c.text), static_cast<int32_t>(c.crc));
    EXPECT_EQ(CryptUtils::CRC32Base64(c.text), c.crcBase64);
    EXPECT_EQ(CryptUtils::Md5(c.text), c.md5);
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, CryptUtilsDigest,
    ::testing::Values(DigestCase{"", 0, "AAAAAA==", "D41D8CD98F00B204E9800998ECF8427E"},
                      DigestCase{"abc", 0x352441C2, "wkEkNQ==", "900150983CD24FB0D6963F7D28E17F72"},
                      DigestCase{"123456789", 0xCBF43926, "Jjn0yw==", "25F9E794323B453885F5181F1B624D0B"}));

TEST(CryptUtilsText, EncodingChangesTheDigestedBytes) {
    // Unicode here means UTF-16 with the low byte first and no byte order mark.
    const std::vector<uint8_t> utf16 = {'a', 0, 'b', 0, 'c', 0};
    EXPECT_EQ(CryptUtils::CRC32("abc", TextEncoding::Unicode), CryptUtils::CRC32(utf16));
    EXPECT_EQ(CryptUtils::Md5("abc", TextEncoding::Unicode), CryptUtils::Md5(utf16));
    EXPECT_EQ(CryptUtils::Md5("abc", TextEncoding::UTF8), CryptUtils::Md5("abc"));
}

TEST(CryptUtilsFile, DigestsTheWholeFileAndRefusesAMissingOne) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("crypt-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string file = (dir / "data.bin").string();
    std::vector<uint8_t> bytes(100000);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read back.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

    EXPECT_EQ(CryptUtils::CRC32FromFile(file), CryptUtils::CRC32(bytes));
    EXPECT_EQ(CryptUtils::CRC32Base64FromFile(file), CryptUtils::CRC32Base64(bytes));
    EXPECT_EQ(CryptUtils::Md5FromFile(file), CryptUtils::Md5(bytes));

    engine::LogCapture log;
    std::string missing = (dir / "missing.bin").string();
    EXPECT_FALSE(CryptUtils::CRC32FromFile(missing).has_value());
    EXPECT_EQ(CryptUtils::Md5FromFile(missing), "");
    // One error for each of the two failed calls.
    EXPECT_EQ(log.Count(engine::LogType::Error), 2u);
    fs::remove_all(dir);
}

class CryptUtilsAsync : public enginetest::EngineTest {
protected:
    // The worker runs in real time: step frames until it is seen, with a generous cap against a hang.
    static void FramesUntil(const std::function<bool()>& done) {
        // Running out of time is not reported here; the caller's own checks have to notice it.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) Frames(1);
    }
};

TEST_F(CryptUtilsAsync, EachComputationDeliversItsOwnDigestOnTheMainThreadThenGoes) {
    std::vector<std::string> first, second;
    bool allOnMainThread = true;
    auto record = [&](std::vector<std::string>& into) {
        return [&](const std::string& md5) {
            allOnMainThread = allOnMainThread && engine::MainThread::IsMainThread();
            into.push_back(md5);
        };
    };
    CryptUtils::Md5Asyn({'a', 'b', 'c'}, record(first));
    CryptUtils::Md5Asyn({}, record(second));
    // A null callback is allowed, and its object must go away like the others.
    CryptUtils::Md5Asyn({'x'}, nullptr);
    EXPECT_TRUE(first.empty()) << "never called back from inside the call";
    ASSERT_NE(engine::GameObject::Find(CryptUtils::MD5Thread::kObjectName), nullptr);

    // The pollers share one object name, so finding none means that all three are done.
    FramesUntil([&] { return engine::GameObject::Find(CryptUtils::MD5Thread::kObjectName) == nullptr; });
    EXPECT_EQ(first, std::vector<std::string>{"900150983CD24FB0D6963F7D28E17F72"});
    EXPECT_EQ(second, std::vector<std::string>{"D41D8CD98F00B204E9800998ECF8427E"});
    EXPECT_TRUE(allOnMainThread);
    // Extra frames give a repeated delivery the chance to show up.
    Frames(3);
    EXPECT_EQ(first.size(), 1u) << "delivered once";
}

TEST_F(CryptUtilsAsync, APollerDestroyedWhileItsWorkerRunsNeverCallsBack) {
    int calls = 0;
    // 8 << 20 is 8388608 bytes, large enough to make it likely that the worker is still hashing
    // when its poller is destroyed.
    CryptUtils::Md5Asyn(std::vector<uint8_t>(8 << 20, 1), [&](const std::string&) { ++calls; });
    Frames(1);  // Start has handed the input to the worker
    engine::Object::DestroyImmediate(engine::GameObject::Find(CryptUtils::MD5Thread::kObjectName));
    Frames(3);
    EXPECT_EQ(calls, 0);
}

// The failure is reported through the return value and the log, and no polling object is left in
// the scene.
TEST_F(CryptUtilsAsync, AMissingFileFailsBeforeAnyWorkerIsMade) {
    engine::LogCapture log;
    EXPECT_FALSE(CryptUtils::Md5FromFileAsyn("/nonexistent/file.bin", [](const std::string&) {}));
    EXPECT_EQ(engine::GameObject::Find(CryptUtils::MD5Thread::kObjectName), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "/nonexistent/file.bin"));
}

}  // namespace
