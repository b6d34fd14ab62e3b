/*
 * Checks which listeners a message reaches, in what order and with what payload, also when
 * registrations change in the middle of a send. Each test gets a fresh bus, registers callbacks
 * that belong to a scene object, dispatches a message and compares the names the callbacks logged.
 * Probe is the listener for the list changes, and its one-time step lets a table of cases add,
 * remove or destroy listeners from inside a running send. The other tests cover owners,
 * duplicates, message keys, payload copies and sends that end in an exception.
 */
#include "MiniFramework/MsgHandle.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "MiniFramework/Def.h"
#include "data/Define.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/MonoBehaviour.h"
#include "support/EngineFixture.h"

using MiniFramework::GllobalDelegate;
using MiniFramework::MsgHandle;

namespace {

constexpr Define::Msg kMsg = Define::Msg::REFRESH_STAMINA;

// A listener on its own scene object that logs its name when called and, once, runs a step of the case.
class Probe : public engine::MonoBehaviour {
public:
    std::string id;
    // Points at the fixture's log and is not owned here. MakeProbe sets it, which has to happen
    // before the first message arrives.
    std::vector<std::string>* log = nullptr;
    std::function<void()> once;
    // Set to false, it leaves the registration behind when the object is destroyed, so the bus has
    // to notice the dead owner by itself.
    bool removeWhenDestroyed = true;

    void Handle() {
        log->push_back(id);
        // The step is moved out before it runs, so a later send does not repeat it. It also lives
        // in a local variable, because the step may destroy this very probe, and nothing of the
        // probe is touched afterwards.
        if (auto step = std::exchange(once, nullptr)) step();
    }
    void Listen() { MsgHandle::Instance().Add(kMsg, GllobalDelegate<>(this, &Probe::Handle)); }
    void OnDestroy() override {
        // A newly built delegate is enough here, since the bus finds the registration by its owner
        // and does not need the original callback.
        if (removeWhenDestroyed) MsgHandle::Instance().Remove(kMsg, GllobalDelegate<>(this, &Probe::Handle));
    }
};

class MsgHandleTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A new bus for each test keeps listeners of an earlier test from hearing this one's
        // messages.
        MsgHandle::SetInstance(std::make_shared<MsgHandle>());
    }
    void TearDown() override {
        MsgHandle::SetInstance(nullptr);
        EngineTest::TearDown();
    }

public:
    // Creates the probe without registering it, so that a test decides when and in which order
    // Listen is called. It is public because the case lambdas call it from outside the fixture.
    Probe* MakeProbe(const std::string& id) {
        Probe* p = engine::GameObject::New(id)->AddComponent<Probe>();
        p->id = id;
        p->log = &log;
        return p;
    }
    std::vector<std::string> Send() {
        // Clearing first means the result holds this send's calls alone, even when tests send
        // several times in a row.
        log.clear();
        MsgHandle::Instance().Dispatcher(kMsg);
        return log;
    }

protected:
    std::vector<std::string> log;
};

struct ReentrantCase {
    // Also used as the name of the generated test, so it must be unique and may hold only
    // characters that are valid there.
    const char* name;
    // Runs inside A's first call; a, b, c are the listeners registered in that order.
    std::function<void(MsgHandleTest&, Probe* a, Probe* b, Probe* c)> duringFirstSend;
    std::vector<std::string> firstSend;
    std::vector<std::string> secondSend;
};

class MsgHandleReentrantTest : public MsgHandleTest, public ::testing::WithParamInterface<ReentrantCase> {};

TEST_P(MsgHandleReentrantTest, SendFollowsTheLiveList) {
    const ReentrantCase& tc = GetParam();
    Probe* a = MakeProbe("A");
    Probe* b = MakeProbe("B");
    Probe* c = MakeProbe("C");
    for (Probe* p : {a, b, c}) p->Listen();
    // Only A gets a step, and it runs during the first Send below, while the captured locals are
    // still alive.
    a->once = [&] { tc.duringFirstSend(*this, a, b, c); };

    EXPECT_EQ(Send(), tc.firstSend);
    // The first send shows how a change acts on a send already under way. The second shows the
    // list that the change left behind.
    EXPECT_EQ(Send(), tc.secondSend);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MsgHandleReentrantTest,
    ::testing::Values(
        ReentrantCase{
            "NothingChanges", [](auto&, Probe*, Probe*, Probe*) {}, {"A", "B", "C"}, {"A", "B", "C"}},
        ReentrantCase{"FirstRemovesItself",
                      [](auto&, Probe* a, Probe*, Probe*) {
                          // A's entry disappears while it is being called. B must not be skipped
                          // when the entries behind it move up, so the first send still logs A, B,
                          // C.
                          MsgHandle::Instance().Remove(kMsg, GllobalDelegate<>(a, &Probe::Handle));
                      },
                      {"A", "B", "C"},
                      {"B", "C"}},
        ReentrantCase{"FirstRemovesLastBeforeItsTurn",
                      [](auto&, Probe*, Probe*, Probe* c) {
                          // C is still waiting when A removes it, so it is left out of the running
                          // send as well as the next one.
                          MsgHandle::Instance().Remove(kMsg, GllobalDelegate<>(c, &Probe::Handle));
                      },
                      {"A", "B"},
                      {"A", "B"}},
        ReentrantCase{"FirstAddsAFourth",
                      [](MsgHandleTest& t, Probe*, Probe*, Probe*) { t.MakeProbe("D")->Listen(); },
                      {"A", "B", "C", "D"},
                      {"A", "B", "C", "D"}},
        // The coin counter on a scene change: it destroys its own object at once, which removes its
        // registration in the middle of the send; the message boxes after it must still be reached.
        ReentrantCase{
            "FirstDestroysItsOwnObject",
            [](auto&, Probe* a, Probe*, Probe*) { engine::Object::DestroyImmediate(a->gameObject()); },
            {"A", "B", "C"},
            {"B", "C"}},
        // An owner destroyed without removing its registration is never called again.
        ReentrantCase{"OwnerDestroyedWithoutRemoving",
                      [](auto&, Probe*, Probe* b, Probe*) {
                          // With the flag off, OnDestroy does not call Remove, so B's entry can
                          // only be passed over because its owner is gone.
                          b->removeWhenDestroyed = false;
                          engine::Object::DestroyImmediate(b->gameObject());
                      },
                      {"A", "C"},
                      {"A", "C"}},
        // Removal goes by owner: a fresh callback with another handler still takes C's registration.
        ReentrantCase{"RemovedByOwnerWithAnotherHandler",
                      [](auto&, Probe*, Probe*, Probe* c) {
                          MsgHandle::Instance().Remove(kMsg, GllobalDelegate<>(c, [] {}));
                      },
                      {"A", "B"},
                      {"A", "B"}},
        ReentrantCase{"RemovedAndAddedAgainMovesToTheEnd",
                      [](auto&, Probe*, Probe* b, Probe*) {
                          // The list changes from A, B, C to A, C, B while A is being called. The
                          // running send follows the new order, so C comes before B and B is
                          // called once.
                          MsgHandle::Instance().Remove(kMsg, GllobalDelegate<>(b, &Probe::Handle));
                          b->Listen();
                      },
                      {"A", "C", "B"},
                      {"A", "C", "B"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MsgHandleTest, OwnerDestroyedAtEndOfFrameStopsHearingAfterThatFrame) {
    Probe* a = MakeProbe("A");
    Probe* b = MakeProbe("B");
    a->Listen();
    b->Listen();
    b->removeWhenDestroyed = false;
    // Destroy waits for the end of the frame, unlike the DestroyImmediate used in the table above,
    // so B still hears a message sent in between.
    engine::Object::Destroy(b->gameObject());
    EXPECT_EQ(Send(), (std::vector<std::string>{"A", "B"}));  // still alive until the frame ends
    Frames(1);
    EXPECT_EQ(Send(), (std::vector<std::string>{"A"}));
}

TEST_F(MsgHandleTest, DuplicatesAreCalledTwiceAndRemovedNewestFirst) {
    Probe* a = MakeProbe("A");
    Probe* other = MakeProbe("other");
    auto& bus = MsgHandle::Instance();
    bus.Add(kMsg, GllobalDelegate<>(a, [this] { log.push_back("first"); }));
    bus.Add(kMsg, GllobalDelegate<>(a, [this] { log.push_back("second"); }));
    EXPECT_EQ(Send(), (std::vector<std::string>{"first", "second"}));

    // This probe never called Listen, so there is nothing to remove, and the entries of the other
    // owner must stay.
    bus.Remove(kMsg, GllobalDelegate<>(other, &Probe::Handle));                // not registered: no change
    bus.Remove(Define::Msg::LEVEL_END, GllobalDelegate<>(a, &Probe::Handle));  // key without a list
    EXPECT_EQ(Send(), (std::vector<std::string>{"first", "second"}));

    // Neither registered callback is Probe::Handle. The owner alone decides the match, and of its
    // two entries the newer one, "second", goes first.
    bus.Remove(kMsg, GllobalDelegate<>(a, &Probe::Handle));
    EXPECT_EQ(Send(), (std::vector<std::string>{"first"}));
    bus.Remove(kMsg, GllobalDelegate<>(a, &Probe::Handle));
    EXPECT_EQ(Send(), (std::vector<std::string>{}));
    bus.Dispatcher(Define::Msg::ON_POP_CALL);  // never had a list
}

TEST_F(MsgHandleTest, EnumsWithEqualNumbersAreDifferentMessages) {
    Probe* a = MakeProbe("A");
    auto& bus = MsgHandle::Instance();
    bus.Add(Define::Msg::HOME_CROSS,
            GllobalDelegate<int, bool>(a, [this](int, bool) { log.push_back("game"); }));
    bus.Add(MiniFramework::Def::Msg::ENTITY_FOUCS,
            GllobalDelegate<int, bool>(a, [this](int, bool) { log.push_back("editor"); }));
    // The key has to include the enum type. If the bus compared plain numbers and the two values
    // were equal, the "game" listener would be called as well.
    bus.Dispatcher(MiniFramework::Def::Msg::ENTITY_FOUCS, 1, true);
    EXPECT_EQ(log, (std::vector<std::string>{"editor"}));
}

TEST_F(MsgHandleTest, PayloadReachesEachListenerAsItsOwnCopy) {
    Probe* a = MakeProbe("A");
    auto& bus = MsgHandle::Instance();
    std::vector<std::string> seen;
    // The first listener changes its copy; the second must still see what was sent.
    bus.Add(Define::Msg::CHANGE_DECORATION,
            GllobalDelegate<int, std::string>(a, [&](int index, std::string names) {
                // Records the value before changing it. The parameter is taken by value, so the
                // change must not show up in the second listener's entry.
                seen.push_back(std::to_string(index) + ":" + names);
                names = "changed";
            }));
    bus.Add(Define::Msg::CHANGE_DECORATION,
            GllobalDelegate<int, std::string>(a, [&](int index, const std::string& names) {
                seen.push_back(std::to_string(index) + ":" + names);
            }));
    std::vector<std::string> labels;
    bus.Add(Define::Msg::SHOW_ACTION,
            GllobalDelegate<std::vector<std::string>>(a, [&](std::vector<std::string> l) { labels = l; }));
    engine::Vector3 where;
    int floor = 0;
    bus.Add(Define::Msg::PLAY_NPC_ANIMATION,
            GllobalDelegate<int, engine::Vector3>(a, [&](int f, engine::Vector3 p) {
                floor = f;
                where = p;
            }));

    bus.Dispatcher(Define::Msg::CHANGE_DECORATION, 3, "sofa,lamp");  // a text literal travels as a string
    bus.Dispatcher(Define::Msg::SHOW_ACTION, std::vector<std::string>{"yes", "no"});
    bus.Dispatcher(Define::Msg::PLAY_NPC_ANIMATION, 2, engine::Vector3(1, 2, 3));

    EXPECT_EQ(seen, (std::vector<std::string>{"3:sofa,lamp", "3:sofa,lamp"}));
    EXPECT_EQ(labels, (std::vector<std::string>{"yes", "no"}));
    EXPECT_EQ(floor, 2);
    EXPECT_EQ(where, engine::Vector3(1, 2, 3));
}

TEST_F(MsgHandleTest, MismatchedPayloadOrThrowingListenerStopsTheSend) {
    Probe* a = MakeProbe("A");
    auto& bus = MsgHandle::Instance();
    // The payload types under this one key are int, bool, int. Sending 7 reaches the first, throws
    // at the bool listener although an int would convert to bool, and never gets to "after".
    bus.Add(Define::Msg::CHANGE_SKIN, GllobalDelegate<int>(a, [this](int) { log.push_back("int"); }));
    bus.Add(Define::Msg::CHANGE_SKIN, GllobalDelegate<bool>(a, [this](bool) { log.push_back("bool"); }));
    bus.Add(Define::Msg::CHANGE_SKIN, GllobalDelegate<int>(a, [this](int) { log.push_back("after"); }));

    engine::LogCapture capture;
    EXPECT_THROW(bus.Dispatcher(Define::Msg::CHANGE_SKIN, 7), std::logic_error);
    EXPECT_EQ(log, (std::vector<std::string>{"int"}));
    // Besides throwing, the bus logs an error that names the type of the payload that was sent.
    EXPECT_TRUE(capture.Contains(engine::LogType::Error, "(int)"));

    log.clear();
    bus.Add(Define::Msg::LEVEL_END,
            GllobalDelegate<>(a, [] { throw std::runtime_error("listener failed"); }));
    bus.Add(Define::Msg::LEVEL_END, GllobalDelegate<>(a, [this] { log.push_back("after"); }));
    // The listener's own exception comes out of Dispatcher with its type unchanged, and the
    // listener registered after it is not called.
    EXPECT_THROW(bus.Dispatcher(Define::Msg::LEVEL_END), std::runtime_error);
    EXPECT_TRUE(log.empty());
}

TEST_F(MsgHandleTest, ListenerWithoutOwnerIsRefused) {
    engine::LogCapture capture;
    MsgHandle::Instance().Add(kMsg, GllobalDelegate<>([this] { log.push_back("free"); }));
    EXPECT_TRUE(Send().empty());
    // Counted after the send, so refusing the callback logs one error and sending to the empty
    // list adds none.
    EXPECT_EQ(capture.Count(engine::LogType::Error), 1u);
}

}  // namespace
