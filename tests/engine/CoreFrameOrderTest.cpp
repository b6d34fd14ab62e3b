/*
 * Pins the order of work inside one engine frame. A probe object is set up with nine things
 * pending, from a scene load and a queued message to a coroutine and a deferred destroy. Their
 * callbacks append words to the shared g_order list, which is compared once a single frame has
 * run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

std::vector<std::string> g_order;

class Probe : public MonoBehaviour {
public:
    void Awake() override {
        RegisterMessage("Ping", [](const std::string&) { g_order.push_back("message"); });
    }
    void Start() override { g_order.push_back("Start"); }
    void Update() override { g_order.push_back("Update"); }
    void LateUpdate() override { g_order.push_back("LateUpdate"); }
    void OnDestroy() override { g_order.push_back("OnDestroy"); }
};

Routine NextFrameThenEnd() {
    co_await NextFrame{};
    g_order.push_back("routine");
    co_await WaitForEndOfFrame{};
    g_order.push_back("end-of-frame");
}

using FrameOrderTest = enginetest::EngineTest;

TEST_F(FrameOrderTest, OneFrameRunsItsStepsInOrder) {
    GameObject* kept = GameObject::New("probe");
    // The pending load takes effect inside the tested frame, so the probe must outlive its scene
    // to receive the message and the hooks that follow.
    Object::DontDestroyOnLoad(kept);
    Probe* p = kept->AddComponent<Probe>();
    p->StartCoroutine(NextFrameThenEnd());
    SceneManager::sceneLoaded.Add([](Scene*, LoadSceneMode) { g_order.push_back("scene"); });
    Resources::AddBuiltIn("Scenes/Next", R"({"objects": []})", ".json");
    SceneManager::LoadScene("Next");
    MainThread::PostMessage("probe", "Ping", "");
    // This destroy is deferred: p still gets Start, Update and LateUpdate, and its OnDestroy
    // closes the list.
    Object::Destroy(p);
    Engine::AddFrameHook(FramePhase::Input, [] { g_order.push_back("input"); });
    g_order.clear();

    Frames(1);
    EXPECT_EQ(g_order, (std::vector<std::string>{"scene", "message", "input", "Start", "Update", "routine",
                                                 "LateUpdate", "end-of-frame", "OnDestroy"}));
}

}  // namespace
