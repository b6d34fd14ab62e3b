/*
 * Follows a component singleton from creation on first access, through scene loads and duplicates,
 * to its destruction. Probe counts the Init and Dispose calls, and each test uses its own template
 * number so that a destroyed singleton in one cannot block another.
 */
#include "base/ComponentSingleton.h"

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "support/EngineFixture.h"

namespace {
using engine::GameObject;

// Each test has a type of its own: the statics of a singleton type live for the whole process.
template <int N>
class Probe : public ComponentSingleton<Probe<N>> {
public:
    int inits = 0;
    int disposes = 0;

protected:
    void Init() override { ++inits; }
    void Dispose() override { ++disposes; }
};

class ComponentSingletonTest : public enginetest::EngineTest {};

TEST_F(ComponentSingletonTest, MadeOnceUnderBootAndKeptAcrossSceneLoads) {
    using P = Probe<1>;
    P* first = P::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->inits, 1);
    EXPECT_EQ(first->ObjectName(), "Probe");
    engine::Transform* boot = first->transform()->Parent();
    ASSERT_NE(boot, nullptr);
    EXPECT_EQ(boot->gameObject()->name, "Boot");
    EXPECT_EQ(P::Instance(), first);

    // Two frames let the load finish; the singleton survives because its object belongs to the
    // persistent scene.
    engine::SceneManager::LoadScene("Launch");
    Frames(2);
    EXPECT_EQ(P::Instance(), first);
    EXPECT_EQ(first->inits, 1);
    EXPECT_EQ(first->gameObject()->scene(), engine::SceneManager::PersistentScene());
}

TEST_F(ComponentSingletonTest, SecondInstanceDestroysItselfAndKeepsTheFirst) {
    using P = Probe<2>;
    P* first = P::Instance();
    engine::LogCapture log;
    // Placed beside the first instance under Boot, which is why the warning counts 2 children.
    GameObject* stray = GameObject::New("Stray", first->transform()->Parent());
    engine::Ref<P> duplicate = stray->AddComponent<P>();
    EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                             "Destroy unused instances of Probe   Boot has/have 2 child(ren)"));
    // The duplicate is rejected as soon as it is added, but its destruction waits for the end of
    // the frame.
    Frames(1);
    EXPECT_TRUE(duplicate.IsNull());
    EXPECT_EQ(P::Instance(), first);
}

TEST_F(ComponentSingletonTest, PlacedInstanceIsReturnedWhereItIs) {
    using P = Probe<3>;
    GameObject* placed = GameObject::New("Placed");
    P* component = placed->AddComponent<P>();
    EXPECT_EQ(P::Instance(), component);
    EXPECT_EQ(placed->transform()->Parent(), nullptr);
    // An instance found in the scene is used as it is, so no Boot parent is created for it.
    EXPECT_EQ(GameObject::Find("Boot"), nullptr);
}

TEST_F(ComponentSingletonTest, NoneForTheRestOfTheRunOnceDestroyed) {
    using P = Probe<4>;
    P* first = P::Instance();
    first->DestroySelf();
    // Dispose has already run inside DestroySelf, while the object stays readable until the frame
    // ends.
    EXPECT_EQ(first->disposes, 1);
    EXPECT_EQ(P::Instance(), nullptr);  // even before the object is gone at the end of the frame
    Frames(1);
    EXPECT_EQ(P::Instance(), nullptr);
}

TEST_F(ComponentSingletonTest, DestroyingTheObjectAlsoEndsTheRun) {
    using P = Probe<5>;
    engine::Object::Destroy(P::Instance()->gameObject());
    Frames(1);
    EXPECT_EQ(P::Instance(), nullptr);
    // Lifts the block left by the destruction, so the next access creates a new instance.
    P::ResetStatics();
    EXPECT_NE(P::Instance(), nullptr);
}

}  // namespace
