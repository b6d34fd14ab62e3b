// The world's bookkeeping that destroys and frame walks lean on: sibling order through removals, the
// per-hook walks and the handles that tell a destroyed object from a live one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Filled by the behaviours below in the order the walks reach them, and emptied in SetUp because
// it outlives a test.
std::vector<std::string> g_seen;

class Ticks : public MonoBehaviour {
public:
    void Update() override { g_seen.push_back(gameObject()->name + ":Update"); }
};
// Inherits its Update from Ticks: still visited.
class TicksToo : public Ticks {};
class LateOnly : public MonoBehaviour {
public:
    void LateUpdate() override { g_seen.push_back(gameObject()->name + ":Late"); }
};
// Overrides no hook, so no walk should have a reason to visit it.
class Quiet : public MonoBehaviour {};
// Destroys the next object's behaviour from inside the walk.
class Killer : public MonoBehaviour {
public:
    MonoBehaviour* victim = nullptr;
    void Update() override {
        g_seen.push_back(gameObject()->name + ":Update");
        if (victim) Object::DestroyImmediate(victim);
        // Cleared so that a later frame does not destroy the same pointer again.
        victim = nullptr;
    }
};

// Reads the names by child index, so a gap or a stale entry left by a removal would show up in the
// result.
std::vector<std::string> Names(Transform* parent) {
    std::vector<std::string> out;
    for (int i = 0; i < parent->ChildCount(); ++i) out.push_back(parent->GetChild(i)->gameObject()->name);
    return out;
}

class WorldListsTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        enginetest::EngineTest::SetUp();
        g_seen.clear();
    }
};

TEST_F(WorldListsTest, ChildrenKeepTheirOrderAndIndexesThroughDestroysAndMoves) {
    Transform* parent = GameObject::New("p")->transform();
    std::vector<GameObject*> kids;
    for (const char* n : {"a", "b", "c", "d", "e"}) kids.push_back(GameObject::New(n, parent));
    Object::DestroyImmediate(kids[1]);
    // One removal is immediate and the other waits for the end of the frame, so both ways of
    // leaving the child list are covered.
    Object::Destroy(kids[3]);
    Frames(1);
    EXPECT_EQ(Names(parent), (std::vector<std::string>{"a", "c", "e"}));
    // "e" began at index 4 and two earlier siblings are gone, so its index must have been brought
    // down to 2.
    EXPECT_EQ(kids[4]->transform()->GetSiblingIndex(), 2);
    kids[4]->transform()->SetAsFirstSibling();
    GameObject::New("f", parent);
    Object::DestroyImmediate(kids[0]);
    // Moving "e" first gave e, a, c, and "f" joined at the end. Taking out "a" then leaves e, c,
    // f, with "c" at index 1.
    EXPECT_EQ(Names(parent), (std::vector<std::string>{"e", "c", "f"}));
    EXPECT_EQ(kids[2]->transform()->GetSiblingIndex(), 1);
    // Re-parenting leaves a hole behind and joins the end of the new parent.
    Transform* other = GameObject::New("q")->transform();
    kids[2]->transform()->SetParent(other);
    EXPECT_EQ(Names(parent), (std::vector<std::string>{"e", "f"}));
    EXPECT_EQ(kids[2]->transform()->GetSiblingIndex(), 0);
}

TEST_F(WorldListsTest, SceneRootsKeepTheirOrderThroughDestroys) {
    Scene* scene = SceneManager::GetActiveScene();
    // Counts the roots already in the scene, so the checks below hold whatever the fixture has put
    // there.
    const size_t before = scene->GetRootGameObjects().size();
    GameObject* a = GameObject::New("ra");
    GameObject* b = GameObject::New("rb");
    GameObject* c = GameObject::New("rc");
    Object::DestroyImmediate(b);
    ASSERT_EQ(scene->GetRootGameObjects().size(), before + 2);
    EXPECT_EQ(scene->GetRootGameObjects()[before], a);
    EXPECT_EQ(scene->GetRootGameObjects()[before + 1], c);
    // Roots have sibling indexes too, and here they must agree with the position in the scene's
    // root list after the middle one is removed.
    EXPECT_EQ(c->transform()->GetSiblingIndex(), static_cast<int>(before + 1));
    c->transform()->SetAsFirstSibling();
    EXPECT_EQ(scene->GetRootGameObjects().front(), c);
    // With "rc" now in front, the roots before it shift by one, so "ra" goes from before to before
    // + 1.
    EXPECT_EQ(a->transform()->GetSiblingIndex(), static_cast<int>(before + 1));
}

TEST_F(WorldListsTest, EachHookVisitsItsOwnersInCreationOrder) {
    GameObject::New("t1")->AddComponent<Ticks>();
    GameObject::New("q")->AddComponent<Quiet>();
    GameObject::New("l")->AddComponent<LateOnly>();
    GameObject::New("t2")->AddComponent<TicksToo>();
    Frames(1);
    // The Update walk covers all its owners before the LateUpdate walk starts, so "l" comes last
    // although it was created before "t2".
    EXPECT_EQ(g_seen, (std::vector<std::string>{"t1:Update", "t2:Update", "l:Late"}));
    // The hook mask depends on the type alone: it is zero when nothing is overridden, and an
    // override inherited from a base class sets the bit just as a direct one does.
    EXPECT_EQ(HooksOf<Quiet>(), 0u);
    EXPECT_EQ(HooksOf<TicksToo>(), static_cast<unsigned>(kHookUpdate));
}

TEST_F(WorldListsTest, DestroyAndDisableDuringAWalkSkipOnlyThoseHit) {
    auto* killer = GameObject::New("k")->AddComponent<Killer>();
    auto* doomed = GameObject::New("d")->AddComponent<Ticks>();
    auto* paused = GameObject::New("p")->AddComponent<Ticks>();
    GameObject::New("after")->AddComponent<Ticks>();
    // Lets the behaviours settle into the walk first, so the next frame tests removal from a
    // running walk and not the initial setup.
    Frames(1);
    g_seen.clear();
    // The killer was created first, so it runs before "d" and destroys it in the same walk, ahead
    // of its turn.
    killer->victim = doomed;
    paused->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"k:Update", "after:Update"}));
    paused->SetEnabled(true);
    g_seen.clear();
    Frames(1);
    // An enabled behaviour returns to its old place, between "k" and "after", and is not moved to
    // the end.
    EXPECT_EQ(g_seen, (std::vector<std::string>{"k:Update", "p:Update", "after:Update"}));
}

TEST_F(WorldListsTest, AHandleStaysDeadWhenItsSlotIsReused) {
    GameObject* first = GameObject::New("first");
    Ref<GameObject> ref(first);
    // Copied while the object is alive, since first must not be used after the destroy.
    const ObjectHandle handle = first->Handle();
    Object::DestroyImmediate(first);
    Frames(1);
    GameObject* next = GameObject::New("next");
    EXPECT_EQ(next->Handle().slot, handle.slot);  // the freed slot is taken again
    // The slot number now matches a live object, so liveness has to rest on more than the slot.
    // Without that, an old Ref would silently point at "next".
    EXPECT_FALSE(handle.Alive());
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(Ref<GameObject>(next).Get(), next);
}

TEST_F(WorldListsTest, ATweenOfADestroyedTargetDiesSilently) {
    GameObject* go = GameObject::New("moving");
    Tween t = DOLocalMoveX(go->transform(), 10.0f, 1.0f);
    // Gets the tween running before its target disappears, so the frames after the destroy meet a
    // tween that is partly done.
    Frames(2);
    Object::DestroyImmediate(go);
    Frames(2);
    EXPECT_FALSE(t.IsActive());
}

}  // namespace
