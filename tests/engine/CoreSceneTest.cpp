/*
 * Checks when scene loads take effect, what survives them and which requests are refused.
 * SceneTest registers small built-in scenes under "Scenes/", and the tests ask SceneManager for
 * them by bare name. A load is only queued by the call and is carried out by a later frame, so the
 * tests look at the state both before and after Frames(n). Refused loads return null, log an error
 * and leave the active scene as it was.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Life : public MonoBehaviour {
public:
    // Static so that the count can still be read after the component is gone. It carries over
    // between tests, so a test must reset it before use.
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

// Empty scenes in memory, so the tests need no scene files.
class SceneTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* name : {"Level", "Other", "Overlay", "Later", "Next", "GameScene"})
            Resources::AddBuiltIn(std::string("Scenes/") + name, R"({"objects": []})", ".json");
    }
};

TEST_F(SceneTest, ALoadTakesEffectNextFrameAndKeptObjectsSurvive) {
    GameObject* kept = GameObject::New("kept");
    Object::DontDestroyOnLoad(kept);
    GameObject* child = GameObject::New("keptChild", kept->transform());
    GameObject* dropped = GameObject::New("dropped");
    // Gives the dropped object a component whose OnDestroy is counted, which shows that unloading
    // a scene runs the normal destroy hooks once.
    dropped->AddComponent<Life>();
    Life::destroyed = 0;
    Ref<GameObject> keptRef(kept), childRef(child), droppedRef(dropped);

    std::vector<std::string> loaded;
    SceneManager::sceneLoaded.Add([&](Scene* s, LoadSceneMode) { loaded.push_back(s->Name()); });
    SceneManager::LoadScene("Level");
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Untitled") << "nothing changes inside the call";
    EXPECT_TRUE(droppedRef);

    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Level");
    EXPECT_EQ(loaded, std::vector<std::string>{"Level"});
    EXPECT_FALSE(droppedRef);
    EXPECT_EQ(Life::destroyed, 1);
    EXPECT_TRUE(keptRef);
    EXPECT_TRUE(childRef);
    EXPECT_EQ(kept->scene(), SceneManager::PersistentScene());
    // The child was never marked itself: it moves to the persistent scene along with its root.
    EXPECT_EQ(child->scene(), SceneManager::PersistentScene());
    EXPECT_EQ(GameObject::Find("keptChild"), child);

    // New objects land in the new active scene.
    GameObject* fresh = GameObject::New("fresh");
    EXPECT_EQ(fresh->scene()->Name(), "Level");
}

TEST_F(SceneTest, DontDestroyOnLoadOfAChildIsRefused) {
    GameObject* root = GameObject::New("root");
    GameObject* child = GameObject::New("child", root->transform());
    LogCapture log;
    // The call only warns and does not mark the parent either, so the child goes away with its
    // scene in the next load.
    Object::DontDestroyOnLoad(child);
    EXPECT_TRUE(log.Contains(LogType::Warning, "root objects"));
    Ref<GameObject> childRef(child);
    SceneManager::LoadScene("Other");
    Frames(1);
    EXPECT_FALSE(childRef);
}

TEST_F(SceneTest, AdditiveLoadKeepsTheActiveSceneAndAsyncReportsDone) {
    GameObject* first = GameObject::New("first");
    Ref<GameObject> firstRef(first);
    auto op = SceneManager::LoadSceneAsync("Overlay", LoadSceneMode::Additive);
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->IsDone());
    Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_TRUE(firstRef);
    // Additive mode adds a scene beside the current one. New objects would still go to "Untitled",
    // and the count below is 2: "Untitled" and "Overlay".
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Untitled");
    EXPECT_NE(SceneManager::GetSceneByName("Overlay"), nullptr);
    EXPECT_EQ(SceneManager::SceneCount(), 2);
}

TEST_F(SceneTest, AHeldLoadWaitsForActivation) {
    auto op = SceneManager::LoadSceneAsync("Later");
    ASSERT_TRUE(op);
    // Set before any frame runs, since an unheld load would finish in the first one.
    op->allowSceneActivation = false;
    Frames(3);
    EXPECT_FALSE(op->IsDone());
    // Progress stops at 0.9 while activation is held, so a loading screen must not wait for 1.0
    // before it allows activation.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Later");
}

TEST_F(SceneTest, AMissingSceneFileIsRefusedAndChangesNothing) {
    GameObject* here = GameObject::New("here");
    Ref<GameObject> hereRef(here);
    LogCapture log;
    // The file is looked for at the call, not when the load is due, so the caller learns of the
    // failure from the null result.
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "Nowhere"));
    Frames(1);
    EXPECT_TRUE(hereRef);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Untitled");
}

TEST_F(SceneTest, ScenesOutsideTheListAreRefused) {
    // Once a build list is set, a name that is not on it is turned down with an error quoting that
    // name.
    SceneManager::SetBuildScenes({"GameScene"});
    LogCapture log;
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "Nowhere"));
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Untitled");
}

class SceneWaiter : public MonoBehaviour {
public:
    bool resumed = false;
    std::string sceneAtResume;
    Routine Load() {
        // The operation is awaited directly. The routine resumes in the same frame in which the
        // load completes, as the test sees after Frames(1).
        co_await SceneManager::LoadSceneAsync("Next", LoadSceneMode::Additive);
        resumed = true;
        // Looks the scene up at the moment of resuming, which proves it is already registered when
        // the code after the await runs.
        sceneAtResume = SceneManager::GetSceneByName("Next") ? "Next" : "";
    }
};

TEST_F(SceneTest, ARoutineCanAwaitASceneLoad) {
    auto* w = GameObject::New("w")->AddComponent<SceneWaiter>();
    w->StartCoroutine(w->Load());
    EXPECT_FALSE(w->resumed);
    Frames(1);
    EXPECT_TRUE(w->resumed);
    EXPECT_EQ(w->sceneAtResume, "Next");
}

}  // namespace
