/*
 * Checks Instantiate on live objects: a tree is copied with its components, and references into
 * the tree are turned to the copy while those to the outside stay. The tests start from the Enemy
 * tree built in SetUp, copy all or part of it, then look at the result. Components take part
 * through their registration and their Fields method, which lists what is carried over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/TextAsset.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class CloneGun : public MonoBehaviour {
    ENGINE_COMPONENT(CloneGun)
    int ammo = 0;
    void Fields(FieldVisitor& f) { f.Field("ammo", ammo); }
};

// Holds the sorts of reference a copy must treat differently: a component and a transform further
// down the tree, its own object, an object outside the tree and a shared asset. gunInAwake is not
// listed in Fields, so the copy's value comes from its own Awake.
class CloneEnemy : public MonoBehaviour {
    ENGINE_COMPONENT(CloneEnemy)
    float speed = 0;
    Ref<CloneGun> gun;
    Ref<Transform> muzzle;
    Ref<GameObject> self;
    Ref<GameObject> world;
    Ref<Component> helper;
    std::shared_ptr<TextAsset> script;
    Ref<CloneGun> gunInAwake;

    void Fields(FieldVisitor& f) {
        f.Field("speed", speed);
        f.Field("gun", gun);
        f.Field("muzzle", muzzle);
        f.Field("self", self);
        f.Field("world", world);
        f.Field("helper", helper);
        f.Field("script", script);
    }
    void Awake() override { gunInAwake = gun; }
};

// Never registered: a copy goes without it.
class CloneUnregistered : public MonoBehaviour {};

class TemplateCloneTest : public enginetest::EngineTest {
protected:
    // Builds Enemy > Gun > Muzzle, with World beside it as a separate root. Enemy stands at x 5
    // and Gun one unit above it, so Gun's world position is (5, 1, 0), which the placement test
    // relies on.
    void SetUp() override {
        EngineTest::SetUp();
        ComponentRegistry::Register<CloneGun>();
        ComponentRegistry::Register<CloneEnemy>();

        world = GameObject::New("World");
        enemy = GameObject::New("Enemy");
        enemy->transform()->SetPosition({5, 0, 0});
        gunObject = GameObject::New("Gun", enemy->transform());
        gunObject->transform()->SetLocalPosition({0, 1, 0});
        muzzle = GameObject::New("Muzzle", gunObject->transform());
        gun = gunObject->AddComponent<CloneGun>();
        gun->ammo = 12;
        brain = enemy->AddComponent<CloneEnemy>();
        brain->speed = 3.5f;
        brain->gun = gun;
        brain->muzzle = muzzle->transform();
        brain->self = enemy;
        brain->world = world;
        // Made directly, so it has no resource path by which a copy could find it again.
        brain->script = std::make_shared<TextAsset>("script", "made at run time");
    }

    GameObject* world = nullptr;
    GameObject* enemy = nullptr;
    GameObject* gunObject = nullptr;
    GameObject* muzzle = nullptr;
    CloneGun* gun = nullptr;
    CloneEnemy* brain = nullptr;
};

TEST_F(TemplateCloneTest, InternalReferencesPointIntoTheCopyAndExternalOnesAreKept) {
    LogCapture log;
    GameObject* copy = Instantiate(enemy);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    EXPECT_EQ(copy->name, "Enemy(Clone)");
    EXPECT_EQ(copy->transform()->GetChild(0)->gameObject()->name, "Gun") << "only the root is renamed";

    auto* b = copy->GetComponent<CloneEnemy>();
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b, brain);
    GameObject* copiedGun = copy->transform()->Find("Gun")->gameObject();
    EXPECT_FLOAT_EQ(b->speed, 3.5f);
    EXPECT_EQ(b->gun.Get(), copiedGun->GetComponent<CloneGun>());
    EXPECT_EQ(copiedGun->GetComponent<CloneGun>()->ammo, 12);
    EXPECT_EQ(b->muzzle.Get(), copy->transform()->Find("Gun/Muzzle"));
    EXPECT_EQ(b->self.Get(), copy);
    EXPECT_EQ(b->world.Get(), world) << "an object outside the copied tree stays the same";
    EXPECT_EQ(b->script, brain->script) << "an asset made at run time is shared, not looked up by path";
    EXPECT_EQ(b->gunInAwake.Get(), b->gun.Get()) << "Awake ran after the references were remapped";

    // The original is untouched.
    EXPECT_EQ(brain->gun.Get(), gun);
    EXPECT_EQ(brain->self.Get(), enemy);
    EXPECT_EQ(enemy->name, "Enemy");
}

TEST_F(TemplateCloneTest, UnregisteredComponentsAreLeftOutAndReferencesToThemReadNull) {
    auto* extra = gunObject->AddComponent<CloneUnregistered>();
    // The target lies inside the copied tree but gets no counterpart there, so the copied
    // reference must be null rather than keep pointing at the original's component.
    brain->helper = extra;
    gunObject->SetActive(false);
    brain->SetEnabled(false);
    LogCapture log;
    GameObject* copy = Instantiate(enemy);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "not registered"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Enemy/Gun"));
    GameObject* copiedGun = copy->transform()->Find("Gun")->gameObject();
    EXPECT_EQ(copiedGun->GetComponent<CloneUnregistered>(), nullptr);
    auto* b = copy->GetComponent<CloneEnemy>();
    EXPECT_FALSE(b->helper) << "not the original's component";
    EXPECT_FALSE(copiedGun->ActiveSelf());
    // Inactive and disabled differ: the copied Gun is inactive, so its component has not woken,
    // while the disabled CloneEnemy sits on an active object and has.
    EXPECT_FALSE(copiedGun->GetComponent<CloneGun>()->IsAwake());
    EXPECT_FALSE(b->Enabled());
    EXPECT_TRUE(b->IsAwake());
}

TEST_F(TemplateCloneTest, ADestroyedExternalTargetCopiesAsNull) {
    Object::DestroyImmediate(world);
    GameObject* copy = Instantiate(enemy);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->GetComponent<CloneEnemy>()->world);
}

TEST_F(TemplateCloneTest, PlacementUnderAParentIsLocalAndWithoutOneIsTheWorldPlacement) {
    GameObject* holder = GameObject::New("Holder");
    holder->transform()->SetPosition({100, 0, 0});

    // The gun's local position (0, 1, 0) is taken over unchanged, so the copy sits one unit above
    // the holder, not at Gun's old place in the world.
    GameObject* underHolder = Instantiate(gunObject, holder->transform());
    ASSERT_NE(underHolder, nullptr);
    EXPECT_EQ(underHolder->transform()->Parent(), holder->transform());
    EXPECT_EQ(underHolder->transform()->LocalPosition(), Vector3(0, 1, 0));

    GameObject* loose = Instantiate(gunObject);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->transform()->Parent(), nullptr);
    // With no parent to be local to, the copy takes Gun's world position: Enemy's x 5 plus the
    // local y 1.
    EXPECT_EQ(loose->transform()->Position(), Vector3(5, 1, 0));
    EXPECT_EQ(loose->transform()->ChildCount(), 1);
}

TEST_F(TemplateCloneTest, CopyingAComponentAnswersTheCopysComponent) {
    // Copies the whole object that owns the component, as the new name shows, and returns the
    // matching component on it.
    CloneGun* copy = Instantiate(gun);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, gun);
    EXPECT_EQ(copy->gameObject()->name, "Gun(Clone)");
    EXPECT_EQ(copy->ammo, 12);
}

}  // namespace
