/*
 * Checks how objects and behaviours live through frames: when hooks fire, when a destroyed object
 * reads as null, and how messages, focus changes and tags are handled. The helper behaviours
 * record what reaches them, either in the global g_log or in their own members, and the tests step
 * the engine with Frames(n) and compare the records. Work done inside a call, such as Awake or an
 * immediate destroy, is checked before a frame runs; deferred work, such as Destroy or a posted
 * message, is checked after one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/MainThread.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Shared by the Recorder instances of a test, so the entries also show the order of hooks across
// objects. CoreTest empties it before each test.
std::vector<std::string> g_log;

// Writes each hook it receives into g_log as "name:Hook".
class Recorder : public MonoBehaviour {
public:
    // Awake and OnEnable can run inside AddComponent, before a caller can set another label, so
    // those entries then carry the default "r".
    std::string label = "r";
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationFocus(bool f) override { Note(f ? "Focus" : "Unfocus"); }
    void Note(const std::string& hook) { g_log.push_back(label + ":" + hook); }
};

class Counter : public MonoBehaviour {
public:
    int updates = 0;
    std::function<void()> onUpdate;
    // The count goes up before the callback runs, so an update whose callback throws or destroys
    // the object is still counted.
    void Update() override {
        ++updates;
        if (onUpdate) onUpdate();
    }
};

class CoreTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log.clear();
    }
};

TEST_F(CoreTest, RefReadsNullOnceItsObjectIsDestroyed) {
    GameObject* parent = GameObject::New("parent");
    GameObject* child = GameObject::New("child", parent->transform());
    Ref<GameObject> parentRef(parent), childRef(child);
    // The component sits on the child, so one destroy of the parent must clear handles at three
    // levels: the parent, its child and the child's component.
    Ref<Counter> comp(child->AddComponent<Counter>());

    Object::Destroy(parent);
    EXPECT_TRUE(parentRef) << "a deferred destroy keeps the object until the end of the frame";
    Frames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_FALSE(comp);
    // Going through a dead Ref with the arrow throws instead of touching freed memory, so the
    // increment never happens.
    EXPECT_THROW(comp->updates++, NullReferenceError);

    GameObject* other = GameObject::New("other");
    Ref<GameObject> otherRef(other);
    Object::DestroyImmediate(other);
    EXPECT_FALSE(otherRef) << "an immediate destroy is seen at once";
    EXPECT_EQ(GameObject::Find("other"), nullptr);
}

TEST_F(CoreTest, AwakeRunsInsideAddComponentAndStartBeforeTheFirstUpdate) {
    GameObject* go = GameObject::New("a");
    go->AddComponent<Recorder>();
    // Nothing has stepped the engine yet, so both entries come from AddComponent itself. Start is
    // held back until the first frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    Frames(2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate",
                                               "r:Update", "r:LateUpdate"}));
    g_log.clear();
    Object::Destroy(go);
    Frames(1);
    // The destroy was requested before the frame, yet that frame still updates the object in full.
    // OnDisable and then OnDestroy come after LateUpdate.
    EXPECT_EQ(g_log, (std::vector<std::string>{"r:Update", "r:LateUpdate", "r:OnDisable", "r:OnDestroy"}));
}

TEST_F(CoreTest, InactiveObjectsWaitForActivationAndLeaveTheWalk) {
    GameObject* parent = GameObject::New("parent");
    // The parent is switched off before the child exists, so the child is inactive in the
    // hierarchy from birth although its own flag was never cleared.
    parent->SetActive(false);
    GameObject* child = GameObject::New("child", parent->transform());
    auto* rec = child->AddComponent<Recorder>();
    EXPECT_TRUE(g_log.empty()) << "Awake waits until the object is active in the hierarchy";
    EXPECT_EQ(GameObject::Find("child"), nullptr);
    Frames(1);
    EXPECT_TRUE(g_log.empty());

    parent->SetActive(true);
    // Activating the parent delivers the held-back Awake and OnEnable inside the call, without a
    // frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    EXPECT_EQ(GameObject::Find("child"), child);
    EXPECT_EQ(GameObject::Find("parent/child"), child);
    g_log.clear();
    parent->SetActive(false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r:OnDisable"}));
    Frames(2);
    EXPECT_EQ(g_log.size(), 1u) << "no hooks while inactive";
    // The object was active only between two SetActive calls with no frame in between, so Start
    // has not run. That is why it still appears in the last check of this test.
    EXPECT_FALSE(rec->IsStarted());

    g_log.clear();
    // Disabling while the hierarchy is inactive logs nothing, as OnDisable was already sent by the
    // deactivation. It then takes both an active hierarchy and an enabled behaviour to bring
    // OnEnable back.
    rec->SetEnabled(false);
    parent->SetActive(true);
    EXPECT_TRUE(g_log.empty()) << "a disabled behaviour gets no OnEnable";
    rec->SetEnabled(true);
    Frames(1);
    // Awake is missing because it ran at the first activation and does not repeat, while the
    // overdue Start comes ahead of the first Update.
    EXPECT_EQ(g_log, (std::vector<std::string>{"r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
}

TEST_F(CoreTest, DestroyInsideAHookDoesNotBreakTheWalk) {
    std::vector<Counter*> counters;
    for (int i = 0; i < 4; ++i)
        counters.push_back(GameObject::New("c" + std::to_string(i))->AddComponent<Counter>());
    Ref<Counter> last(counters[3]);
    // One undisturbed frame brings the counters to 1 before the callbacks are set, so the later
    // value of 2 means exactly one more update in the frame with the destroys.
    Frames(1);
    // The first destroys the second at once and itself (deferred); the third destroys itself at once.
    GameObject* second = counters[1]->gameObject();
    GameObject* first = counters[0]->gameObject();
    counters[0]->onUpdate = [second, first] {
        // The second object is the very next one in the walk, so removing it here tests that the
        // walk copes with losing an entry it has not reached.
        Object::DestroyImmediate(second);
        Object::Destroy(first);
    };
    Counter* third = counters[2];
    third->onUpdate = [third] { Object::DestroyImmediate(third->gameObject()); };
    Frames(1);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->updates, 2) << "the walk reached the object after the destroyed ones";
    EXPECT_EQ(GameObject::Find("c0"), nullptr);
    EXPECT_EQ(GameObject::Find("c1"), nullptr);
    EXPECT_EQ(GameObject::Find("c2"), nullptr);
}

class Receiver : public MonoBehaviour {
public:
    std::vector<std::string> got;
    void Awake() override {
        RegisterMessage("Hit", [this](const std::string& arg) { got.push_back(arg); });
    }
};

class Destroyer : public MonoBehaviour {
public:
    Ref<Object> victim;
    void Awake() override {
        // The victim is removed while the same "Hit" is still being handed to the components of
        // this object.
        RegisterMessage("Hit", [this](const std::string&) { Object::DestroyImmediate(victim.Get()); });
    }
};

TEST_F(CoreTest, ADestroyDuringAMessageSendSkipsOnlyTheDestroyed) {
    GameObject* go = GameObject::New("target");
    // The Destroyer is added first so that its handler runs before those of the two receivers. By
    // the time the send gets to doomed, that component is gone, and kept must still get "x".
    auto* d = go->AddComponent<Destroyer>();
    auto* doomed = go->AddComponent<Receiver>();
    auto* kept = go->AddComponent<Receiver>();
    d->victim = doomed;
    EXPECT_TRUE(go->SendMessage("Hit", "x"));
    EXPECT_EQ(kept->got, std::vector<std::string>{"x"});
    EXPECT_EQ(go->GetComponents<Receiver>().size(), 1u);
}

TEST_F(CoreTest, AThrowingHookIsLoggedAndTheFrameGoesOn) {
    auto* bad = GameObject::New("bad")->AddComponent<Counter>();
    bad->onUpdate = [] { throw std::runtime_error("boom"); };
    auto* good = GameObject::New("good")->AddComponent<Counter>();
    LogCapture log;
    Frames(2);
    EXPECT_EQ(good->updates, 2);
    // A throw does not switch the behaviour off: it is updated again in the second frame, and
    // good, which comes after it, misses neither.
    EXPECT_EQ(bad->updates, 2);
    EXPECT_TRUE(log.Contains(LogType::Error, "boom"));
}

TEST_F(CoreTest, QueuedMessagesArriveOnALaterFrameInOrder) {
    auto* r = GameObject::New("_Native_")->AddComponent<Receiver>();
    MainThread::PostMessage("_Native_", "Hit", "1");
    std::thread other([] { MainThread::PostMessage("_Native_", "Hit", "2"); });
    // Joining before the frame runs fixes the order of the two posts, so "1" before "2" is a firm
    // expectation and also shows that another thread may post.
    other.join();
    EXPECT_TRUE(r->got.empty()) << "never inside the call that posted it";
    Frames(1);
    EXPECT_EQ(r->got, (std::vector<std::string>{"1", "2"}));

    // A message posted while messages are delivered waits for the next frame.
    r->RegisterMessage("Chain", [r](const std::string& a) {
        r->got.push_back("chain" + a);
        MainThread::PostMessage("_Native_", "Hit", "later");
    });
    MainThread::PostMessage("_Native_", "Chain", "");
    Frames(1);
    // The argument was empty, so the handler stored just "chain". The "Hit" it posted has not
    // arrived, otherwise "later" would be at the back.
    EXPECT_EQ(r->got.back(), "chain");
    Frames(1);
    EXPECT_EQ(r->got.back(), "later");

    LogCapture log;
    // No object has this name. The post itself is accepted, and the warning is looked for once a
    // frame has tried to deliver it.
    MainThread::PostMessage("nobody", "Hit", "");
    Frames(1);
    EXPECT_TRUE(log.Contains(LogType::Warning, "nobody"));
}

TEST_F(CoreTest, BroadcastReachesActiveDescendants) {
    GameObject* root = GameObject::New("root");
    auto* a = root->AddComponent<Receiver>();
    GameObject* on = GameObject::New("on", root->transform());
    auto* b = on->AddComponent<Receiver>();
    GameObject* off = GameObject::New("off", root->transform());
    off->SetActive(false);
    // Receiver registers "Hit" in Awake, which has not run on this inactive object, and the
    // broadcast must pass it by in any case.
    auto* c = off->AddComponent<Receiver>();
    root->BroadcastMessage("Hit", "b");
    EXPECT_EQ(a->got.size(), 1u);
    EXPECT_EQ(b->got.size(), 1u);
    EXPECT_TRUE(c->got.empty());
}

TEST_F(CoreTest, FocusAndPauseReachActiveBehaviours) {
    GameObject::New("a")->AddComponent<Recorder>();
    GameObject* off = GameObject::New("b");
    off->AddComponent<Recorder>()->label = "off";
    off->SetActive(false);
    // Drops the entries from setup, including the OnDisable of the second object, so that only
    // focus calls are compared.
    g_log.clear();
    Application::SetFocus(false);
    // Repeating the current state is not a change, so it adds no second "r:Unfocus".
    Application::SetFocus(false);
    Application::SetFocus(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r:Unfocus", "r:Focus"}));
}

TEST_F(CoreTest, TagsMustBeDefined) {
    GameObject* go = GameObject::New("a");
    LogCapture log;
    go->SetTag("SceneRoot");
    // An undefined tag is rejected with an error and the object keeps the tag it had. The same
    // call succeeds once the tag has been added.
    EXPECT_EQ(go->Tag(), "Untagged");
    EXPECT_TRUE(log.Contains(LogType::Error, "SceneRoot"));
    Tags::Add("SceneRoot");
    go->SetTag("SceneRoot");
    EXPECT_EQ(GameObject::FindWithTag("SceneRoot"), go);
}

}  // namespace
