/*
 * Checks when and where the outcome of a web request reaches the game, against a loopback server.
 * The transfer runs on a network thread and can finish without frames, but completion handlers and
 * waiting routines are run only by a frame step, on the main thread. Tests therefore wait for the
 * server to have the request, then step frames until the result shows. Abort, object destruction
 * and engine shutdown are tried while requests are still in flight.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/net/Net.h"
#include "engine/net/Network.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestAsyncOperation.h"
#include "engine/routine/Routine.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"

using namespace engine;
using enginetest::LoopbackReply;
using enginetest::LoopbackServer;

namespace {

constexpr double kRealSeconds = 20.0;

class NetDeliveryTest : public enginetest::EngineTest {
protected:
    // As a member it is built before SetUp and destroyed after TearDown, so it is there for any
    // request still open when the engine is torn down.
    LoopbackServer server;
    std::thread::id mainThread = std::this_thread::get_id();

    // Steps frames until pred holds, giving the network thread real time between them. The bound is only
    // a guard against a hang; nothing is asserted about how long it took.
    static bool FramesUntil(const std::function<bool()>& pred) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kRealSeconds);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Frames(1);
            std::this_thread::yield();
        }
        return true;
    }
};

// Filled in by the handler and shared with it, so it stays valid however long the handler is kept.
// The starting values mean that nothing has arrived.
struct Completion {
    int calls = 0;
    std::thread::id thread;
    int64_t frame = -1;
    bool doneInside = false;
    std::string text;
};

TEST_F(NetDeliveryTest, CompletionArrivesOnTheMainThreadInALaterFrame) {
    server.On("/hello", {"hello"});
    auto request = WebRequest::Get(server.Url("/hello"));
    auto completion = std::make_shared<Completion>();
    Frames(1);
    int64_t sentFrame = Time::FrameCount();
    // The operation is let go at once: the handler must still run.
    request->SendWebRequest()->completed.Add([completion, request](WebRequestAsyncOperation* op) {
        ++completion->calls;
        completion->thread = std::this_thread::get_id();
        completion->frame = Time::FrameCount();
        completion->doneInside = op->IsDone() && op->Request() == request;
        completion->text = request->Text();
    });
    EXPECT_FALSE(request->IsDone());
    // The server has the request, yet no frame has been stepped since it was sent. That makes the
    // zero count below a check of the delivery rule and not of network speed.
    ASSERT_TRUE(server.WaitForRequests(1, kRealSeconds));
    EXPECT_EQ(completion->calls, 0);  // nothing arrives without a frame

    ASSERT_TRUE(FramesUntil([&] { return completion->calls > 0; }));
    // Extra frames, so that a completion delivered twice would raise the count above 1.
    Frames(3);
    EXPECT_EQ(completion->calls, 1);
    EXPECT_EQ(completion->thread, mainThread);
    EXPECT_GT(completion->frame, sentFrame);
    EXPECT_TRUE(completion->doneInside);
    EXPECT_EQ(completion->text, "hello");
    EXPECT_EQ(Net::PendingRequestCount(), 0u);
}

// Start begins the routine, and Start runs with a later frame, not inside AddComponent. That is
// why the tests can still set url on the component they get back.
class Fetcher : public MonoBehaviour {
public:
    std::string url;
    std::string text;
    WebRequestResult result = WebRequestResult::InProgress;
    bool finished = false;

    void Start() override { StartCoroutine(Fetch()); }

    Routine Fetch() {
        auto request = WebRequest::Get(url);
        // The local request lives in the routine's frame across the wait, so its text and result
        // can be read after it resumes.
        co_await request->SendWebRequest();
        text = request->Text();
        result = request->Result();
        finished = true;
    }
};

TEST_F(NetDeliveryTest, RoutineAwaitsARequest) {
    server.On("/clue", {"the butler"});
    auto* fetcher = GameObject::New("fetcher")->AddComponent<Fetcher>();
    fetcher->url = server.Url("/clue");
    ASSERT_TRUE(FramesUntil([&] { return fetcher->finished; }));
    EXPECT_EQ(fetcher->result, WebRequestResult::Success);
    EXPECT_EQ(fetcher->text, "the butler");
}

TEST_F(NetDeliveryTest, RoutineOfADestroyedObjectDoesNotResume) {
    server.On("/slow", LoopbackReply("late").Delay(300));
    auto* go = GameObject::New("fetcher");
    auto* fetcher = go->AddComponent<Fetcher>();
    fetcher->url = server.Url("/slow");
    // This frame runs Start, which sends the request. Without it there would be nothing in flight
    // to destroy the object under.
    Frames(1);
    ASSERT_TRUE(server.WaitForRequests(1, kRealSeconds));
    Object::DestroyImmediate(go);
    // The request still ends and is delivered to nobody.
    ASSERT_TRUE(FramesUntil([] { return Net::PendingRequestCount() == 0; }));
    // Frames in which a routine wrongly kept alive would resume and write into the destroyed
    // component.
    Frames(2);
}

TEST_F(NetDeliveryTest, BlockingWaitNeedsNoFrames) {
    server.On("/w", {"waited"});
    auto request = WebRequest::Get(server.Url("/w"));
    int calls = 0;
    auto op = request->SendWebRequest();
    op->completed.Add([&calls](WebRequestAsyncOperation*) { ++calls; });
    int64_t frame = Time::FrameCount();

    // Wait ends when the transfer does, so the result can be read at once, but it does not raise
    // the completed event. That comes with the next frame, and only once.
    ASSERT_TRUE(request->Wait(kRealSeconds));
    EXPECT_EQ(Time::FrameCount(), frame);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(request->Result(), WebRequestResult::Success);
    EXPECT_EQ(request->Text(), "waited");
    EXPECT_EQ(calls, 0);  // the event still waits for a frame
    Frames(1);
    EXPECT_EQ(calls, 1);
    Frames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(NetDeliveryTest, WaitGivesUpWhileTheRequestRuns) {
    server.On("/slow", LoopbackReply("late").Delay(10000));
    auto request = WebRequest::Get(server.Url("/slow"));
    LogCapture log;
    EXPECT_FALSE(request->Wait(1));  // not sent: refused at once
    EXPECT_TRUE(log.Contains(LogType::Error, "before it was sent"));
    request->SendWebRequest();
    // Running out of waiting time leaves the request going: it is still in progress and can be
    // waited for again. After the abort the second wait returns true, because an aborted request
    // counts as done.
    EXPECT_FALSE(request->Wait(0.05f));
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(request->Result(), WebRequestResult::InProgress);
    request->Abort();
    EXPECT_TRUE(request->Wait(kRealSeconds));
}

TEST_F(NetDeliveryTest, AbortEndsARequestInFlight) {
    server.On("/slow", LoopbackReply("late").Delay(10000));
    auto request = WebRequest::Get(server.Url("/slow"));
    int calls = 0;
    request->SendWebRequest()->completed.Add([&calls](WebRequestAsyncOperation*) { ++calls; });
    // Makes sure that the abort hits a request the server already holds, not one that has yet to
    // leave.
    ASSERT_TRUE(server.WaitForRequests(1, kRealSeconds));
    request->Abort();
    ASSERT_TRUE(FramesUntil([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request->Error(), "Request aborted");
    request->Abort();  // once done, nothing changes
    Frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(request->Error(), "Request aborted");
}

TEST_F(NetDeliveryTest, ShutdownAbortsRequestsInFlightAndTheNextRunSendsAgain) {
    server.On("/slow", LoopbackReply("late").Delay(10000));
    server.On("/fast", {"fast"});
    auto slow = WebRequest::Get(server.Url("/slow"));
    bool called = false;
    // The handler holds its own request: shutdown must drop it, or the two keep each other alive.
    slow->SendWebRequest()->completed.Add([&called, slow](WebRequestAsyncOperation*) { called = true; });
    // One more that nobody keeps.
    WebRequest::Get(server.Url("/slow"))->SendWebRequest();
    ASSERT_TRUE(server.WaitForRequests(2, kRealSeconds));

    // Shutdown finishes both requests itself, so they are done and no longer pending without
    // another frame.
    Engine::Shutdown();
    EXPECT_TRUE(slow->IsDone());
    EXPECT_EQ(slow->Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(slow->Error(), "Request aborted");
    EXPECT_EQ(Net::PendingRequestCount(), 0u);

    EngineOptions options;
    options.memoryPrefs = true;
    Engine::Init(options);
    // Gives the new run a chance to deliver something left over from the old one; the old handler
    // must stay uncalled.
    Frames(2);
    EXPECT_FALSE(called);
    auto fast = WebRequest::Get(server.Url("/fast"));
    fast->SendWebRequest();
    ASSERT_TRUE(fast->Wait(kRealSeconds));
    EXPECT_EQ(fast->Text(), "fast");
}

TEST_F(NetDeliveryTest, ReachabilityIsASettingThatEachRunStartsAfresh) {
    EXPECT_EQ(Network::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(Network::SetReachability(NetworkReachability::NotReachable));
    EXPECT_EQ(Network::InternetReachability(), NetworkReachability::NotReachable);
    EXPECT_TRUE(Network::SetReachability(NetworkReachability::ReachableViaCarrierDataNetwork));
    {
        LogCapture log;
        // 7 is outside the enum. It is refused with a logged error that names it, and the carrier
        // setting made just before stays in force.
        EXPECT_FALSE(Network::SetReachability(static_cast<NetworkReachability>(7)));
        EXPECT_TRUE(log.Contains(LogType::Error, "7"));
    }
    EXPECT_EQ(Network::InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);

    // The setting was changed to the carrier network, so reading the local network again after
    // this restart shows that a new run does not inherit it.
    Engine::Shutdown();
    EngineOptions options;
    options.memoryPrefs = true;
    Engine::Init(options);
    EXPECT_EQ(Network::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

}  // namespace
