/*
 * Checks the life of pooled instances: made from a template, handed out, taken back, and destroyed
 * when there are too many or they are no longer wanted. The pool keeps one TemplateConfig per
 * template, keyed by the template's instance ID, and its freeQueue holds the instances waiting for
 * use. GetFreeObject takes from that queue and SetFreeObject returns to it; ReleaseUnusedInstance
 * moves waiting instances to a second queue, which UpdateReleaseQueue empties step by step.
 * Destroyed objects are checked a frame later, through engine::Ref.
 */
#include "services/ObjectPool.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Instantiate.h"
#include "services/IRecyclableInstance.h"
#include "support/EngineFixture.h"

using engine::GameObject;

namespace {

// Counts the calls to DeactivateInstance, so a test can tell how often the pool has put an
// instance away.
class Recyclable : public engine::MonoBehaviour, public IRecyclableInstance {
    ENGINE_COMPONENT(Recyclable)
    int deactivations = 0;
    void ActivateInstance() override {}
    void DeactivateInstance() override { ++deactivations; }
};

// A pool as the boot makes it, and a template with a recyclable part on an inactive child.
class ObjectPoolTest : public enginetest::EngineTest {
protected:
    ObjectPool* pool = nullptr;
    GameObject* tpl = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        engine::ComponentRegistry::Register<Recyclable>();
        GameObject* holder = GameObject::New("ObjectPool");
        pool = holder->AddComponent<ObjectPool>();
        pool->freeNode = holder->transform();
        tpl = GameObject::New("Clue");
        GameObject* child = GameObject::New("Glow", tpl->transform());
        child->AddComponent<Recyclable>();
        child->SetActive(false);
    }
    static int Deactivations(GameObject* go) {
        // The argument true includes inactive children; without it the part on the inactive child
        // would not be found.
        return go->GetComponentInChildren<Recyclable>(true)->deactivations;
    }
    // The lookup throws for a template that is not registered, so call it only after
    // RegisterTemplate or a first GetFreeObject.
    TemplateConfig& Config() { return *pool->templateDictionary.at(tpl->GetInstanceID()); }
};

TEST_F(ObjectPoolTest, AnUnknownTemplateIsRegisteredAndAFreedInstanceIsQueuedOnce) {
    ASSERT_EQ(ObjectPool::Instance(), pool);
    GameObject* a = pool->GetFreeObject(tpl);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, tpl);
    EXPECT_EQ(a->transform()->Parent(), nullptr) << "handed out detached";
    ASSERT_TRUE(pool->CheckTemplateInPool(tpl));
    EXPECT_EQ(Config().poolCapacity, ObjectPool::defaultCapacity);
    EXPECT_TRUE(Config().willGrow);
    EXPECT_EQ(Config().parentNode->Parent(), pool->transform());
    EXPECT_EQ(Config().parentNode->gameObject()->name, "Clue");

    pool->SetFreeObject(a);
    // Freeing an instance that is already waiting changes nothing: a second queue entry would hand
    // the same object to two callers.
    pool->SetFreeObject(a);
    EXPECT_EQ(Config().freeQueue.size(), 1u);
    EXPECT_EQ(Deactivations(a), 2) << "once when made into the pool, once when freed";
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->transform()->Parent(), Config().parentNode.Get());
    EXPECT_EQ(pool->GetFreeObject(tpl), a) << "the free instance is handed out again";
    EXPECT_TRUE(Config().freeQueue.empty());
}

TEST_F(ObjectPoolTest, CapacityPreloadAndStrangers) {
    pool->RegisterTemplate(tpl, 3, false, 0);
    EXPECT_EQ(Config().freeQueue.size(), 3u);
    GameObject* taken[4] = {};
    for (GameObject*& go : taken) go = pool->GetFreeObject(tpl);
    EXPECT_EQ(taken[3], nullptr) << "a pool that does not grow runs dry";

    // With the capacity lowered to 2, the first two instances freed are queued and the third is
    // destroyed.
    pool->SetPoorCapacity(tpl, 2);
    engine::Ref<GameObject> third = taken[2];
    for (int i = 0; i < 3; ++i) pool->SetFreeObject(taken[i]);
    EXPECT_EQ(Config().freeQueue.size(), 2u);

    engine::Ref<GameObject> stranger = engine::Instantiate(tpl);
    pool->SetFreeObject(stranger.Get());
    // An instance the pool did not make is deactivated and then destroyed. The count is read
    // before the next frame, while the object still exists.
    EXPECT_EQ(Deactivations(stranger.Get()), 1);
    Frames(1);
    EXPECT_FALSE(third) << "over capacity: destroyed";
    EXPECT_FALSE(stranger);
}

TEST_F(ObjectPoolTest, UnusedInstancesOfGrowingTemplatesAreReleasedOnePerCall) {
    GameObject* held = GameObject::New("Held");
    pool->RegisterTemplate(tpl, 2, true, 0);
    pool->RegisterTemplate(held, 1, true, 0);
    // The list names templates to spare: the one instance of held stays queued, while both
    // instances of tpl move to releaseQueue.
    pool->ReleaseUnusedInstance({held});
    EXPECT_TRUE(Config().freeQueue.empty());
    EXPECT_EQ(pool->templateDictionary.at(held->GetInstanceID())->freeQueue.size(), 1u);
    ASSERT_EQ(pool->releaseQueue.size(), 2u);
    // Taken before the update removes it from the queue, so its destruction can be observed.
    engine::Ref<GameObject> first = pool->releaseQueue.front();
    pool->UpdateReleaseQueue();
    EXPECT_EQ(pool->releaseQueue.size(), 1u);
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_TRUE(pool->releaseQueue.front());
}

TEST_F(ObjectPoolTest, ASecondPoolRemovesItself) {
    engine::Ref<ObjectPool> second = GameObject::New("Other")->AddComponent<ObjectPool>();
    Frames(1);
    EXPECT_EQ(ObjectPool::Instance(), pool);
    EXPECT_FALSE(second);
}

}  // namespace
