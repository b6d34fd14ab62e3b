#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/world/Camera.h"
#include "engine/world/ParticleSystem.h"
#include "engine/world/Physics.h"
#include "engine/world/Renderer.h"

using namespace engine;

namespace {

// A routine parked halfway, holding a handle to an object, as a view's animation does.
class Waiter : public MonoBehaviour {
public:
    void Start() override { StartCoroutine(Wait(gameObject())); }
    static Routine Wait(Ref<GameObject> keep) {
        co_await WaitForSeconds{100};
        if (keep) keep->SetActive(false);
    }
};

// A test or tool that leaves without shutting the engine down: the objects still alive must not reach
// registries that static destructors have already taken down. Under the address sanitizer a touch of
// freed memory aborts the child, so anything but a clean exit fails.
TEST(ExitWithTheWorldAlive, LeavesCleanlyWithoutAnEngineShutdown) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            EngineOptions options;
            options.memoryPrefs = true;
            Engine::Init(options);
            GameObject* ui = GameObject::NewWith<RectTransform>("Ui");
            ui->AddComponent<Canvas>();
            ui->AddComponent<GraphicRaycaster>();
            ui->AddComponent<EventSystem>();
            for (int i = 0; i < 4; ++i) {
                GameObject* child = GameObject::NewWith<RectTransform>("Child", ui->transform());
                child->AddComponent<Image>();
                GameObject::NewWith<RectTransform>("Label", child->transform())->AddComponent<Text>();
            }
            GameObject* world = GameObject::New("World");
            world->AddComponent<Camera>();
            world->AddComponent<SpriteRenderer>();
            world->AddComponent<BoxCollider2D>();
            world->AddComponent<AudioSource>();
            world->AddComponent<ParticleSystem>();
            world->AddComponent<Waiter>();
            DOMove(world->transform(), {5, 5, 0}, 100);
            Engine::RunFrames(3, 1.0f / 30.0f);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
