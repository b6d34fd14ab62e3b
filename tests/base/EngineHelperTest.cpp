/*
 * Checks the EngineHelper functions that work on scene objects: finding by name, instantiating
 * templates, attaching children, measuring bounds, and changing layers and shaders. The tests
 * build small object trees and read the results back from the objects themselves. How deep a
 * helper walks, and whether it enters inactive objects, differs from one to the next, and the
 * trees are shaped to show it. Several refused calls are checked by both their return value and
 * the captured error log.
 */
#include "base/EngineHelper.h"

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Layers.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/world/Material.h"
#include "engine/world/Renderer.h"
#include "support/EngineFixture.h"

using ARDEO::EngineHelper;
using engine::GameObject;
using engine::Vector3;

namespace {

// Records the position it stands at when it wakes.
class WakePosition : public engine::MonoBehaviour {
    // Templates name the component by a string, so the class must also be registered before one
    // that uses it is instantiated.
    ENGINE_COMPONENT(WakePosition)
    void Awake() override { atAwake = transform()->Position(); }
    // Differs from the template's position and from the place the test requests, so an Awake that
    // did not run is noticed.
    Vector3 atAwake{-1, -1, -1};
};

class EngineHelperScene : public enginetest::EngineTest {
protected:
    // R has A (with B and C) and D (with C).
    void BuildTree() {
        // Sibling order matters: A is created before D, so the C under A is the first one a search
        // from R meets.
        r = GameObject::New("R");
        a = GameObject::New("A", r->transform());
        b = GameObject::New("B", a->transform());
        aC = GameObject::New("C", a->transform());
        d = GameObject::New("D", r->transform());
        dC = GameObject::New("C", d->transform());
    }
    GameObject *r = nullptr, *a = nullptr, *b = nullptr, *aC = nullptr, *d = nullptr, *dC = nullptr;
};

// FindObjectByName looks only at direct children, so C is not found from R, whose children are A
// and D. The InAllChildren form searches the whole subtree and returns the first match. Case
// matters in names, and a null root gives null.
TEST_F(EngineHelperScene, FindsByNameAmongChildrenThenSubtreesInOrder) {
    BuildTree();
    EXPECT_EQ(EngineHelper::FindObjectByName(r, "C"), nullptr);
    EXPECT_EQ(EngineHelper::FindObjectByName(r, "D"), d);
    EXPECT_EQ(EngineHelper::FindObjectByNameInAllChildren(r, "C"), aC);
    EXPECT_EQ(EngineHelper::FindObjectByNameInAllChildren(r, "c"), nullptr);
    EXPECT_EQ(EngineHelper::FindObjectByNameInAllChildren(d, "C"), dC);
    EXPECT_EQ(EngineHelper::FindObjectByName(nullptr, "C"), nullptr);
    EXPECT_EQ(EngineHelper::FindObjectByNameInAllChildren(nullptr, "C"), nullptr);

    auto* filter = dC->AddComponent<engine::MeshFilter>();
    EXPECT_EQ(EngineHelper::FindComponent<engine::MeshFilter>(d, "C"), filter);
    // The first C found (under A) has none: the later C is not looked at.
    EXPECT_EQ(EngineHelper::FindComponent<engine::MeshFilter>(r, "C"), nullptr);
    EXPECT_EQ(EngineHelper::FindComponent<engine::MeshFilter>(r, "Nobody"), nullptr);
}

TEST_F(EngineHelperScene, InstantiatesTemplatesUnderAParentOrRefuses) {
    engine::ComponentRegistry::Register<WakePosition>();
    engine::Resources::AddBuiltIn("Effect/Spark",
                                  R"({"name": "Spark", "transform": {"position": [1, 2, 0]},
                                      "components": [{"type": "WakePosition"}]})",
                                  ".json");
    // A resource that exists but is plain text, to show that being found is not enough to be
    // instantiated.
    engine::Resources::AddBuiltIn("Effect/Note", "just text", ".txt");
    GameObject* parent = GameObject::New("Parent");
    parent->transform()->SetPosition({10, 0, 0});

    GameObject* atRoot = EngineHelper::InstantiatePrefab("Effect/Spark");
    ASSERT_NE(atRoot, nullptr);
    EXPECT_EQ(atRoot->transform()->Parent(), nullptr);

    GameObject* child = EngineHelper::InstantiatePrefab("Effect/Spark", parent);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->transform()->Parent(), parent->transform());
    // The template's position is kept as a local one, so under the parent at (10, 0, 0) the child
    // stands at (11, 2, 0) in the world.
    EXPECT_EQ(child->transform()->LocalPosition(), Vector3(1, 2, 0));
    EXPECT_EQ(EngineHelper::InstantiateDump("Effect/Spark", parent)->transform()->Parent(),
              parent->transform());

    // In this form the position is in world space: the parent's offset of 10 is not added to the
    // requested (5, 5, 5).
    GameObject* placed =
        EngineHelper::InstantiatePrefab("Effect/Spark", {5, 5, 5}, engine::Quaternion::Identity(), parent);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->transform()->Parent(), parent->transform());
    EXPECT_EQ(placed->transform()->Position(), Vector3(5, 5, 5));
    // Awake already sees the requested place.
    EXPECT_EQ(placed->GetComponent<WakePosition>()->atAwake, Vector3(5, 5, 5));

    engine::LogCapture log;
    // Taken before the failing calls, so the later comparison shows that a refusal leaves no
    // half-made object under the parent. A null parent that is passed in is refused too, unlike
    // the form without a parent argument, which puts the object at the root.
    const int children = parent->transform()->ChildCount();
    EXPECT_EQ(EngineHelper::InstantiatePrefab("Effect/Missing", parent), nullptr);
    EXPECT_EQ(EngineHelper::InstantiatePrefab("Effect/Note", parent), nullptr);
    EXPECT_EQ(EngineHelper::InstantiatePrefab("Effect/Spark", nullptr), nullptr);
    EXPECT_EQ(parent->transform()->ChildCount(), children);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Effect/Missing"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "the parent is null"));
}

// The child's earlier placement is thrown away, not converted, so it does not keep its place in
// the world. With the last argument true the child takes the parent's layer 5, but the grandchild
// keeps layer 4, since the change does not go down the tree.
TEST_F(EngineHelperScene, AddChildResetsLocalPlacementAndOptionallyTheLayer) {
    GameObject* parent = GameObject::New("Parent");
    parent->SetLayer(5);
    parent->transform()->SetPosition({3, 0, 0});
    for (bool follow : {false, true}) {
        GameObject* child = GameObject::New("Child");
        GameObject* grandchild = GameObject::New("Grandchild", child->transform());
        child->SetLayer(2);
        grandchild->SetLayer(4);
        child->transform()->SetLocalPosition({7, 7, 7});
        child->transform()->SetLocalScale({2, 2, 2});
        child->transform()->SetLocalEulerAngles({0, 0, 45});
        EXPECT_EQ(EngineHelper::AddChild(parent, child, follow), child);
        EXPECT_EQ(child->transform()->Parent(), parent->transform());
        EXPECT_EQ(child->transform()->LocalPosition(), Vector3::Zero());
        EXPECT_EQ(child->transform()->LocalScale(), Vector3::One());
        EXPECT_EQ(child->transform()->LocalRotation(), engine::Quaternion::Identity());
        EXPECT_EQ(child->Layer(), follow ? 5 : 2);
        EXPECT_EQ(grandchild->Layer(), 4);
    }
    engine::LogCapture log;
    EXPECT_EQ(EngineHelper::AddChild(nullptr, GameObject::New("Orphan"), true), nullptr);
    EXPECT_EQ(EngineHelper::AddChild(parent, nullptr, true), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error), 2u);
}

TEST_F(EngineHelperScene, BoundsCoverMeshesAndActiveChildrenOnly) {
    GameObject* root = GameObject::New("Root");
    root->transform()->SetPosition({3, 0, 0});
    // An object without a mesh still adds its own position, as a box of zero size.
    EXPECT_EQ(EngineHelper::CalcObjectBoundsInWorld(root), engine::Bounds({3, 0, 0}, {0, 0, 0}));

    // An inactive child adds nothing: no stretch to the world origin.
    GameObject* hidden = GameObject::New("Hidden", root->transform());
    hidden->transform()->SetLocalPosition({-3, 0, 0});
    hidden->SetActive(false);
    EXPECT_EQ(EngineHelper::CalcObjectBoundsInWorld(root), engine::Bounds({3, 0, 0}, {0, 0, 0}));

    // A child's mesh, scaled by its transform, widens the box; its own point is inside it.
    GameObject* body = GameObject::New("Body", root->transform());
    body->transform()->SetLocalPosition({0, 1, 0});
    body->transform()->SetLocalScale({2, 2, 2});
    auto mesh = std::make_shared<engine::Mesh>();
    // The body stands at (3, 1, 0) with scale 2, so (-1, -1, 0) lands on (1, -1, 0) and (1, 1, 0)
    // on (5, 3, 0).
    mesh->vertices = {{-1, -1, 0}, {1, 1, 0}};
    body->AddComponent<engine::MeshFilter>()->mesh = mesh;
    engine::Bounds box = EngineHelper::CalcObjectBoundsInWorld(root);
    EXPECT_EQ(box.Min(), Vector3(1, -1, 0));
    EXPECT_EQ(box.Max(), Vector3(5, 3, 0));

    // Once shown, the hidden child counts.
    hidden->SetActive(true);
    // The shown child stands at 3 - 3 = 0 on x, which pulls the minimum x from 1 down to 0.
    EXPECT_EQ(EngineHelper::CalcObjectBoundsInWorld(root).Min(), Vector3(0, -1, 0));
    // An inactive object itself gives the empty box.
    root->SetActive(false);
    EXPECT_EQ(EngineHelper::CalcObjectBoundsInWorld(root), engine::Bounds());
}

TEST_F(EngineHelperScene, CalcLayerSetsABitPerName) {
    // Default is layer 0 and UI is layer 5, so the mask is 1 + 32 = 33.
    EXPECT_EQ(EngineHelper::CalcLayer({"Default", "UI"}), (1 << 0) | (1 << 5));
    EXPECT_EQ(EngineHelper::CalcLayer({}), 0);
    // A name that is no layer sets bit 31: the mask turns negative.
    EXPECT_EQ(EngineHelper::CalcLayer({"UI", "NoSuchLayer"}), static_cast<int32_t>(0x80000020u));
}

// The walk goes on through an active object with no renderer, so Sprite is reached below Plain,
// but it does not go below an inactive one. An unknown layer name leaves Sprite's layer as it was
// and logs an error.
TEST_F(EngineHelperScene, LayersFollowRenderersThroughActiveDescendants) {
    GameObject* root = GameObject::New("Root");
    GameObject* plain = GameObject::New("Plain", root->transform());
    GameObject* sprite = GameObject::New("Sprite", plain->transform());
    GameObject* hidden = GameObject::New("Hidden", root->transform());
    GameObject* hiddenSprite = GameObject::New("HiddenSprite", hidden->transform());
    sprite->AddComponent<engine::SpriteRenderer>();
    root->AddComponent<engine::MeshRenderer>();
    hiddenSprite->AddComponent<engine::SpriteRenderer>();
    hidden->SetActive(false);

    EngineHelper::SetAllRenderersLayer(root, "UI");
    EXPECT_EQ(root->Layer(), 5);
    EXPECT_EQ(sprite->Layer(), 5);
    EXPECT_EQ(plain->Layer(), 0);         // no renderer of its own
    EXPECT_EQ(hiddenSprite->Layer(), 0);  // under an inactive object

    engine::LogCapture log;
    EngineHelper::SetAllRenderersLayer(root, "NoSuchLayer");
    EXPECT_EQ(sprite->Layer(), 5);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "layer"));
}

// Unlike the layer walk, this one also reaches renderers under inactive objects. Both renderers
// start on one shared material; writing the shader into it would change whatever else uses that
// material, so they are given new ones instead. A renderer with no material is left without one.
TEST_F(EngineHelperScene, SetShaderGivesEachRendererItsOwnMaterial) {
    auto shared = std::make_shared<engine::Material>(engine::Shader::Find("Sprites/Default"));
    GameObject* root = GameObject::New("Root");
    GameObject* hidden = GameObject::New("Hidden", root->transform());
    GameObject* bare = GameObject::New("Bare", root->transform());
    auto* first = root->AddComponent<engine::SpriteRenderer>();
    auto* second = hidden->AddComponent<engine::SpriteRenderer>();
    auto* none = bare->AddComponent<engine::SpriteRenderer>();
    first->sharedMaterial = second->sharedMaterial = shared;
    hidden->SetActive(false);

    auto outline = engine::Shader::Find("Custom/Outline");
    EngineHelper::SetShader(root, outline);
    EXPECT_EQ(first->sharedMaterial->shader, outline);
    EXPECT_EQ(second->sharedMaterial->shader, outline);
    EXPECT_NE(first->sharedMaterial, shared);
    EXPECT_EQ(shared->shader->name, "Sprites/Default");  // the shared asset is untouched
    EXPECT_EQ(none->sharedMaterial, nullptr);
}

}  // namespace
