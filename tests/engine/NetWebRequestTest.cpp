/*
 * Checks what a web request sends and how each kind of answer ends, against a loopback server and
 * local files. A test scripts the server, builds a request, sets it up before sending and passes
 * it to Run, which blocks until the outcome is known; result, error text, body and the server's
 * own record are then compared. HTTP error statuses, transport failures and failures to store the
 * body give three different results. Downloads to a file are checked on disk, in a folder made for
 * each test.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/net/DownloadHandler.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestAsyncOperation.h"
#include "engine/net/WebRequestWorker.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"

using namespace engine;
using enginetest::LoopbackReply;
using enginetest::LoopbackServer;
namespace fs = std::filesystem;

namespace {

constexpr float kWaitSeconds = 20.0f;

class NetWebRequestTest : public enginetest::EngineTest {
protected:
    LoopbackServer server;
    fs::path dir;

    // Process ids are reused, so a folder left behind by an earlier run may bear the same name; it
    // is removed before a fresh one is made.
    void SetUp() override {
        EngineTest::SetUp();
        // Test processes run side by side: the process id keeps their folders apart.
        dir = fs::temp_directory_path() / ("snoopwell-net-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail a test that has passed.
    void TearDown() override {
        EngineTest::TearDown();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Sends and blocks for the outcome; no frames are needed for it.
    static void Run(const std::shared_ptr<WebRequest>& request) {
        request->SendWebRequest();
        // A failed ASSERT leaves only this function, not the test that called it, so the caller's
        // checks still run on an unfinished request. The address in the message tells which
        // request it was.
        ASSERT_TRUE(request->Wait(kWaitSeconds)) << request->Url();
    }

    // A file that is missing or cannot be opened reads as empty text, so comparing with the
    // expected content also checks that the file exists.
    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Replaces any earlier content. The temporary stream is closed when the statement ends, so the
    // file is complete before a request reads it.
    static void WriteFile(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
};

struct StatusCase {
    int status;
    WebRequestResult result;
    const char* error;
};

// Statuses in the 200s give Success with no error text, while 400 and above give ProtocolError
// with the code and its standard phrase, as in "404 Not Found". The path is scripted anew for each
// case.
TEST_F(NetWebRequestTest, StatusGivesResultAndErrorText) {
    const StatusCase cases[] = {
        {200, WebRequestResult::Success, ""},
        {204, WebRequestResult::Success, ""},
        {400, WebRequestResult::ProtocolError, "400 Bad Request"},
        {404, WebRequestResult::ProtocolError, "404 Not Found"},
        {416, WebRequestResult::ProtocolError, "416 Range Not Satisfiable"},
        {500, WebRequestResult::ProtocolError, "500 Internal Server Error"},
        {503, WebRequestResult::ProtocolError, "503 Service Unavailable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // A 204 answer has no body by the HTTP standard, so none is scripted or expected for it.
        std::string body = c.status == 204 ? "" : "answer " + std::to_string(c.status);
        server.On("/status", {c.status, body});
        auto request = WebRequest::Get(server.Url("/status"));
        Run(request);
        EXPECT_EQ(request->Result(), c.result);
        EXPECT_EQ(request->ResponseCode(), c.status);
        EXPECT_EQ(request->Error(), c.error);
        // The body of an error answer stays readable: servers explain themselves in it.
        EXPECT_EQ(request->Text(), body);
    }
}

// The loopback server answers 404 by itself for a path without a script. Other tests here rely on
// that when only the request it received matters.
TEST_F(NetWebRequestTest, UnscriptedPathReadsAsNotFound) {
    auto request = WebRequest::Get(server.Url("/nowhere"));
    Run(request);
    EXPECT_EQ(request->Result(), WebRequestResult::ProtocolError);
    EXPECT_EQ(request->Error(), "404 Not Found");
}

TEST_F(NetWebRequestTest, SendsRequestHeadersAndFindsResponseHeadersWithoutCase) {
    server.On("/h", LoopbackReply("ok")
                        .ContentType("application/json")
                        .Header("X-Reply", "yes")
                        .Header("ETag", "\"v7\""));
    auto request = WebRequest::Get(server.Url("/h"));
    EXPECT_TRUE(request->SetRequestHeader("X-Token", "abc"));
    EXPECT_TRUE(request->SetRequestHeader("x-token", "replaced"));  // one header, last value wins
    Run(request);

    auto received = server.Requests().at(0);
    EXPECT_EQ(received.Header("X-Token"), "replaced");

    // Header names are compared without case in both directions, through the getter and in the
    // returned map, where a name in capitals still finds its entry. A missing header reads as
    // empty text.
    EXPECT_EQ(request->GetResponseHeader("x-reply"), "yes");
    EXPECT_EQ(request->GetResponseHeader("X-REPLY"), "yes");
    EXPECT_EQ(request->GetResponseHeader("etag"), "\"v7\"");
    EXPECT_EQ(request->GetResponseHeader("content-type"), "application/json");
    EXPECT_EQ(request->GetResponseHeader("X-Missing"), "");
    EXPECT_EQ(request->GetResponseHeaders().count("CONTENT-LENGTH"), 1u);
}

// A line break in a value or a name, or a colon in a name, would let one setting add further
// header lines. These are refused when set, along with an empty name, and each refusal logs one
// error. The request itself still goes out, without them.
TEST_F(NetWebRequestTest, RefusesHeadersThatWouldSplitTheRequest) {
    LogCapture log;
    auto request = WebRequest::Get(server.Url("/h"));
    EXPECT_FALSE(request->SetRequestHeader("X-Bad", "a\r\nInjected: 1"));
    EXPECT_FALSE(request->SetRequestHeader("X-Bad: 1\r\nInjected", "2"));
    EXPECT_FALSE(request->SetRequestHeader("", "value"));
    EXPECT_EQ(log.Count(LogType::Error), 3u);
    // "/h" has no script in this test, so the answer is a 404; only the headers that reached the
    // server are of interest.
    Run(request);
    auto received = server.Requests().at(0);
    EXPECT_FALSE(received.HasHeader("Injected"));
    EXPECT_FALSE(received.HasHeader("X-Bad"));
}

TEST_F(NetWebRequestTest, SettingsAreRefusedOnceSent) {
    server.On("/s", {"ok"});
    auto request = WebRequest::Get(server.Url("/s"));
    auto first = request->SendWebRequest();
    // The capture starts after the first send, so the three errors counted are those of the late
    // header, the late time-out and the second send.
    LogCapture log;
    EXPECT_FALSE(request->SetRequestHeader("X-Late", "1"));
    EXPECT_FALSE(request->SetTimeout(5));
    EXPECT_EQ(request->SendWebRequest(), first);  // sent once, the same operation back
    EXPECT_EQ(log.Count(LogType::Error), 3u);
    ASSERT_TRUE(request->Wait(kWaitSeconds));
    EXPECT_EQ(server.RequestCount(), 1u);
    EXPECT_FALSE(server.Requests().at(0).HasHeader("X-Late"));
}

struct BodyCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything. That is why
    // the bodies they use are static locals.
    std::shared_ptr<WebRequest> (*make)(const std::string& url);
    const char* method;
    std::string body;
    const char* contentType;
};

TEST_F(NetWebRequestTest, BodiesReachTheServerIntact) {
    // The length is given because the first byte is zero: built from the literal alone, the string
    // would end there and be empty.
    static const std::string binary("\x00\x01\xff\r\n\x00end", 9);
    static const std::string large(200000, 'x');  // large enough for curl to want a "100 Continue"
    const BodyCase cases[] = {
        {"text post",
         [](const std::string& u) {
             return WebRequest::Post(u, "name=Snoop&case=7", "application/x-www-form-urlencoded");
         },
         "POST", "name=Snoop&case=7", "application/x-www-form-urlencoded"},
        {"binary post",
         [](const std::string& u) {
             return WebRequest::Post(u, std::vector<uint8_t>(binary.begin(), binary.end()));
         },
         "POST", binary, "application/octet-stream"},
        {"large post", [](const std::string& u) { return WebRequest::Post(u, large, "text/plain"); }, "POST",
         large, "text/plain"},
        {"empty post", [](const std::string& u) { return WebRequest::Post(u, "", "text/plain"); }, "POST", "",
         "text/plain"},
        {"put",
         [](const std::string& u) {
             return WebRequest::Put(u, std::vector<uint8_t>{'a', 'b', 'c'}, "text/csv");
         },
         "PUT", "abc", "text/csv"},
    };
    server.On("/upload", {"stored"});
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        auto request = c.make(server.Url("/upload"));
        Run(request);
        EXPECT_EQ(request->Result(), WebRequestResult::Success) << request->Error();
        EXPECT_EQ(request->Text(), "stored");
        // Upload progress reads as complete for the empty post too, where there are no bytes to
        // count.
        EXPECT_EQ(request->UploadProgress(), 1.0f);
        // Each case sends exactly one request, so the case's index is also its place in the
        // server's record. An extra request from any case would shift all later ones.
        auto received = server.Requests().at(i);
        EXPECT_EQ(received.method, c.method);
        EXPECT_EQ(received.body, c.body);
        EXPECT_EQ(received.Header("Content-Type"), c.contentType);
        // For the empty post this means an explicit length of "0", not a missing header.
        EXPECT_EQ(received.Header("Content-Length"), std::to_string(c.body.size()));
    }
}

// The length header describes the body a GET would have brought, 1234 bytes, while none arrives.
// The client must not take that difference for a broken transfer.
TEST_F(NetWebRequestTest, HeadGetsHeadersWithoutBody) {
    server.On("/big", LoopbackReply(std::string(1234, 'b')));
    auto request = WebRequest::Head(server.Url("/big"));
    Run(request);
    EXPECT_EQ(request->Result(), WebRequestResult::Success);
    EXPECT_EQ(server.Requests().at(0).method, "HEAD");
    EXPECT_EQ(request->GetResponseHeader("Content-Length"), "1234");
    EXPECT_TRUE(request->Data().empty());
}

// Progress is 0 before sending and 1 at the end. The byte count equals the size of the stored
// body, since the whole answer is kept.
TEST_F(NetWebRequestTest, DownloadCountsAndProgress) {
    server.On("/data", LoopbackReply(std::string(50000, 'd')));
    auto request = WebRequest::Get(server.Url("/data"));
    EXPECT_EQ(request->DownloadProgress(), 0.0f);
    Run(request);
    EXPECT_EQ(request->Data().size(), 50000u);
    EXPECT_EQ(request->DownloadedBytes(), 50000u);
    EXPECT_EQ(request->DownloadProgress(), 1.0f);
}

struct TransportCase {
    const char* name;
    LoopbackReply reply;
    int timeout;
    const char* error;
};

// Queue scripts the answer to the next request without naming a path, which is why "/t" is
// scripted nowhere. The expected error texts are curl's own messages, so a curl that words them
// differently would fail here.
TEST_F(NetWebRequestTest, TransportFailuresAreConnectionErrorsWithLibraryText) {
    const TransportCase cases[] = {
        {"dropped mid-body", LoopbackReply("half of this answer arrives").Drop(), 0,
         "Transferred a partial file"},
        {"too slow", LoopbackReply("late").Delay(10000), 1, "Timeout was reached"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.Queue(c.reply);
        auto request = WebRequest::Get(server.Url("/t"));
        request->SetTimeout(c.timeout);
        Run(request);
        EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
        EXPECT_EQ(request->Error(), c.error);
    }
}

TEST_F(NetWebRequestTest, UnreachableOrUnusableAddressesAreConnectionErrors) {
    // A port bound but never listened on refuses connections for as long as we hold it, so no other
    // test running beside this one can take it over.
    int held = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(held, 0);
    // Zeroed, so the port is 0 and bind lets the system pick a free one; getsockname then tells
    // which port that was.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(held, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::getsockname(held, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    std::string closedPort = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/x";
    const std::pair<std::string, const char*> cases[] = {
        {closedPort, "Couldn't connect to server"},
        {"ftp://127.0.0.1/file", "Unsupported protocol"},
        {"", "URL using bad/illegal format or missing URL"},
    };
    for (const auto& [url, error] : cases) {
        SCOPED_TRACE(url);
        auto request = WebRequest::Get(url);
        request->SetTimeout(20);
        Run(request);
        EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
        EXPECT_EQ(request->Error(), error);
        // No HTTP answer was received, so there is no status, and 0 stands for that.
        EXPECT_EQ(request->ResponseCode(), 0);
    }
    ::close(held);
}

// The redirect target is a file that really exists with known content, so if the redirect were
// followed the text would show it. The first request proves that ordinary redirects, here to a
// relative location, do work.
TEST_F(NetWebRequestTest, RedirectIsFollowedButNeverToALocalFile) {
    WriteFile(dir / "secret.txt", "local");
    server.On("/moved", LoopbackReply(302).Header("Location", "/here"));
    server.On("/here", {"arrived"});
    server.On("/to-file", LoopbackReply(302).Header("Location", "file://" + (dir / "secret.txt").string()));

    auto followed = WebRequest::Get(server.Url("/moved"));
    Run(followed);
    EXPECT_EQ(followed->Result(), WebRequestResult::Success);
    EXPECT_EQ(followed->Text(), "arrived");

    auto refused = WebRequest::Get(server.Url("/to-file"));
    Run(refused);
    EXPECT_NE(refused->Result(), WebRequestResult::Success);
    EXPECT_NE(refused->Text(), "local");
}

TEST_F(NetWebRequestTest, FileAddressesReadLocalFiles) {
    WriteFile(dir / "level.json", "{\"level\":3}");
    std::string url = "file://" + (dir / "level.json").string();

    auto whole = WebRequest::Get(url);
    Run(whole);
    EXPECT_EQ(whole->Result(), WebRequestResult::Success) << whole->Error();
    EXPECT_EQ(whole->Text(), "{\"level\":3}");

    auto part = WebRequest::Get(url);
    // Both ends count. In {"level":3} byte 0 is the brace, and bytes 1 to 7 are the word with its
    // two quotes.
    part->SetRange(1, 7);
    Run(part);
    EXPECT_EQ(part->Text(), "\"level\"");

    auto missing = WebRequest::Get("file://" + (dir / "missing.json").string());
    Run(missing);
    // A file that cannot be opened is reported like a server that cannot be reached, although no
    // network is involved.
    EXPECT_EQ(missing->Result(), WebRequestResult::ConnectionError);
    EXPECT_FALSE(missing->Error().empty());
}

TEST_F(NetWebRequestTest, ByteRangeHonouredOrIgnored) {
    server.On("/honour", {"0123456789"});
    server.On("/ignore", LoopbackReply("0123456789").IgnoreRange());

    auto honoured = WebRequest::Get(server.Url("/honour"));
    // Both ends are included, so 2 to 4 asks for three bytes, "234". A server may ignore the range
    // and send everything with status 200, so a caller has to look at the status to know which of
    // the two it received.
    honoured->SetRange(2, 4);
    Run(honoured);
    EXPECT_EQ(server.Requests().at(0).Header("Range"), "bytes=2-4");
    EXPECT_EQ(honoured->ResponseCode(), 206);
    EXPECT_EQ(honoured->Text(), "234");
    EXPECT_EQ(honoured->GetResponseHeader("Content-Range"), "bytes 2-4/10");

    auto ignored = WebRequest::Get(server.Url("/ignore"));
    ignored->SetRange(2, 4);
    Run(ignored);
    EXPECT_EQ(ignored->ResponseCode(), 200);
    EXPECT_EQ(ignored->Text(), "0123456789");

    LogCapture log;
    // The start lies after the end, so the range is refused with a logged error before anything is
    // sent.
    EXPECT_FALSE(WebRequest::Get(server.Url("/honour"))->SetRange(5, 2));
    EXPECT_TRUE(log.Contains(LogType::Error, "range"));
}

// The file holds 5 bytes and the request asks for everything from byte 5 on. With status 206 the
// handler appends "56789"; with 200 the whole body comes and the file is started over, since
// appending would give "012340123456789". Both ways end in the same ten bytes.
TEST_F(NetWebRequestTest, ResumeAppendsARangeAndRestartsWhenTheServerSendsAll) {
    for (bool serverIgnoresRange : {false, true}) {
        SCOPED_TRACE(serverIgnoresRange ? "range ignored" : "range honoured");
        fs::path path = dir / "bundle.bin";
        WriteFile(path, "01234");
        server.On("/bundle", LoopbackReply("0123456789").IgnoreRange(serverIgnoresRange));
        auto request = WebRequest::Get(server.Url("/bundle"));
        request->SetRange(static_cast<int64_t>(fs::file_size(path)));
        request->SetDownloadHandler(std::make_shared<DownloadHandlerFile>(path.string(), true));
        Run(request);
        EXPECT_EQ(request->Result(), WebRequestResult::Success) << request->Error();
        EXPECT_EQ(request->ResponseCode(), serverIgnoresRange ? 200 : 206);
        EXPECT_EQ(ReadFile(path), "0123456789");
        // The body went to the file and is not kept in memory as well.
        EXPECT_TRUE(request->Data().empty());
    }
}

TEST_F(NetWebRequestTest, FileDownloadReplacesTheFileOnlyWithANewBody) {
    fs::path path = dir / "sub" / "save.dat";
    fs::create_directories(path.parent_path());
    WriteFile(path, "old");
    // Queued answers are used up in order, one per request: the first three go to the loop below
    // and the last to the request after it.
    server.Queue({500, "server broke"});
    server.Queue(LoopbackReply("half of the new file").Drop());
    server.Queue(304);  // not modified: the copy on disk is current
    server.Queue({"new"});

    // None of the three may touch the old file: a server error, a body cut off halfway, and a 304,
    // which counts as a success but brings no body.
    for (auto expected :
         {WebRequestResult::ProtocolError, WebRequestResult::ConnectionError, WebRequestResult::Success}) {
        auto kept = WebRequest::Get(server.Url("/save"));
        kept->SetDownloadHandler(std::make_shared<DownloadHandlerFile>(path.string()));
        Run(kept);
        EXPECT_EQ(kept->Result(), expected) << kept->Error();
        EXPECT_EQ(ReadFile(path), "old");
    }
    auto ok = WebRequest::Get(server.Url("/save"));
    ok->SetDownloadHandler(std::make_shared<DownloadHandlerFile>(path.string()));
    Run(ok);
    EXPECT_EQ(ok->Result(), WebRequestResult::Success);
    EXPECT_EQ(ReadFile(path), "new");
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()), 1);
}

// The handler is in append mode, so writing the error page through it would leave "01234no such
// bundle" and spoil a later resume. The answer is readable from the request instead.
TEST_F(NetWebRequestTest, ErrorAnswerBodyOfAFileDownloadStaysInMemory) {
    fs::path path = dir / "partial.bin";
    WriteFile(path, "01234");
    server.On("/gone", {404, "no such bundle"});
    auto request = WebRequest::Get(server.Url("/gone"));
    request->SetDownloadHandler(std::make_shared<DownloadHandlerFile>(path.string(), true));
    Run(request);
    EXPECT_EQ(request->Error(), "404 Not Found");
    EXPECT_EQ(request->Text(), "no such bundle");
    EXPECT_EQ(ReadFile(path), "01234");  // a resume can still go on from here
}

TEST_F(NetWebRequestTest, UnwritableDownloadPathIsADataProcessingError) {
    WriteFile(dir / "plain", "a file, not a folder");
    server.On("/d", {"payload"});
    auto request = WebRequest::Get(server.Url("/d"));
    // The parent of this path is an ordinary file, so out.bin cannot be created. The transfer
    // itself works, which is why the result is a data processing error and not a connection error.
    request->SetDownloadHandler(std::make_shared<DownloadHandlerFile>((dir / "plain" / "out.bin").string()));
    Run(request);
    EXPECT_EQ(request->Result(), WebRequestResult::DataProcessingError);
    EXPECT_FALSE(request->Error().empty());
    EXPECT_EQ(ReadFile(dir / "plain"), "a file, not a folder");
}

// What a secure request is redirected to is resolved as curl follows it, and anything but https again
// is refused before it is followed.
TEST(NetRedirectRule, ASecureRequestIsNeverRedirectedOutOfHttps) {
    struct Case {
        const char* from;
        const char* location;
        const char* resolved;
        bool downgrade;
    };
    const Case cases[] = {
        {"https://shop.example/list", "http://shop.example/list", "http://shop.example/list", true},
        {"https://shop.example/list", "HTTP://shop.example/list", "http://shop.example/list", true},
        {"https://shop.example/list", "ftp://files.example/x", "ftp://files.example/x", true},
        {"https://shop.example/a/list", "../b/list", "https://shop.example/b/list", false},
        {"https://shop.example/list", "/v2/list", "https://shop.example/v2/list", false},
        {"https://shop.example/list", "//cdn.example/list", "https://cdn.example/list", false},
        {"https://shop.example/list", "https://cdn.example/list", "https://cdn.example/list", false},
        {"http://shop.example/list", "https://shop.example/list", "https://shop.example/list", false},
        {"http://shop.example/list", "http://cdn.example/list", "http://cdn.example/list", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.location);
        const std::string to = WebRequestWorker::RedirectTarget(c.from, c.location);
        EXPECT_EQ(to, c.resolved);
        EXPECT_EQ(WebRequestWorker::IsDowngrade(c.from, to), c.downgrade);
    }
    EXPECT_TRUE(WebRequestWorker::IsDowngrade("https://shop.example/list", ""))
        << "an address that does not resolve is no way out of https either";
}

// Requests that set no time-out still end; the default is shortened here so the test need not wait it.
TEST_F(NetWebRequestTest, ARequestWithoutItsOwnTimeoutStillEnds) {
    // The default is shared by all requests in the process. Setting it back in a destructor covers
    // every way out of the test, so later tests do not run with the one-second limit.
    struct DefaultTimeout {
        DefaultTimeout() { WebRequest::SetDefaultTimeout(1); }
        ~DefaultTimeout() { WebRequest::SetDefaultTimeout(0); }
    } shortened;
    server.On("/slow", LoopbackReply("late").Delay(8000));
    auto inMemory = WebRequest::Get(server.Url("/slow"));
    auto toFile = WebRequest::Get(server.Url("/slow"));
    toFile->SetDownloadHandler(std::make_shared<DownloadHandlerFile>((dir / "slow.bin").string()));
    for (const auto& request : {inMemory, toFile}) {
        // The request's own setting still reads 0, so the time-out that ends it can only be the
        // default.
        EXPECT_EQ(request->Timeout(), 0);
        Run(request);
        EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
        EXPECT_EQ(request->Error(), "Timeout was reached");
    }
    // The time-out struck before any body arrived, and the file download leaves no empty file
    // behind.
    EXPECT_FALSE(fs::exists(dir / "slow.bin"));
}

// A body held in memory stops at its cap; a download to a file has none.
TEST_F(NetWebRequestTest, ABodyInMemoryIsCappedAndOneToAFileIsNot) {
    server.On("/exact", LoopbackReply(std::string(1000, 'e')));
    server.On("/long", LoopbackReply(std::string(5000, 'l')));

    auto fits = WebRequest::Get(server.Url("/exact"));
    // The cap itself is still allowed: 1000 bytes fit into a limit of 1000.
    fits->SetDownloadHandler(std::make_shared<DownloadHandlerBuffer>(1000));
    Run(fits);
    EXPECT_EQ(fits->Result(), WebRequestResult::Success) << fits->Error();
    EXPECT_EQ(fits->Data().size(), 1000u);

    auto capped = WebRequest::Get(server.Url("/long"));
    capped->SetDownloadHandler(std::make_shared<DownloadHandlerBuffer>(1000));
    Run(capped);
    EXPECT_EQ(capped->Result(), WebRequestResult::DataProcessingError);
    EXPECT_EQ(capped->Error(), "The answer is longer than 1000 bytes, the most kept in memory");
    // A body that runs over the cap is dropped whole, so a caller cannot mistake its first 1000
    // bytes for the answer.
    EXPECT_TRUE(capped->Data().empty());

    // Fetches the same 5000 bytes that were just refused, so the difference lies in the handler
    // alone.
    auto toFile = WebRequest::Get(server.Url("/long"));
    toFile->SetDownloadHandler(std::make_shared<DownloadHandlerFile>((dir / "long.bin").string()));
    Run(toFile);
    EXPECT_EQ(toFile->Result(), WebRequestResult::Success) << toFile->Error();
    EXPECT_EQ(ReadFile(dir / "long.bin"), std::string(5000, 'l'));

}

}  // namespace
