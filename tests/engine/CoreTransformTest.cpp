/*
 * Checks the transform hierarchy: how local placement combines into world placement, what
 * re-parenting keeps, how paths are searched and in which order Euler angles apply. Most expected
 * values are small enough to work out by hand, and vectors are compared within a tolerance because
 * rotations go through floating point.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

using TransformTest = enginetest::EngineTest;

TEST_F(TransformTest, WorldPlacementComposesThroughParents) {
    Transform* p = GameObject::New("p")->transform();
    p->SetLocalPosition({10, 0, 0});
    p->SetLocalEulerAngles({0, 0, 90});
    p->SetLocalScale({2, 2, 2});
    Transform* c = GameObject::New("c", p)->transform();
    c->SetLocalPosition({1, 0, 0});
    // Scale, then rotation, then translation: (1,0,0) doubles to (2,0,0), a quarter turn about z
    // makes it (0,2,0), and adding (10,0,0) gives (10,2,0).
    ExpectNear(c->Position(), {10, 2, 0});
    ExpectNear(c->InverseTransformPoint(c->Position()), {0, 0, 0});
    c->SetPosition({10, 4, 0});
    // The same steps undone: (10,4,0) less (10,0,0) is (0,4,0), turned back it is (4,0,0), and
    // halved it is (2,0,0).
    ExpectNear(c->LocalPosition(), {2, 0, 0});
    ExpectNear(c->LossyScale(), {2, 2, 2});
    EXPECT_NEAR(c->EulerAngles().z, 90, 1e-3);
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalPlacement) {
    Transform* p = GameObject::New("p")->transform();
    p->SetLocalPosition({5, 5, 0});
    Transform* a = GameObject::New("a")->transform();
    a->SetLocalPosition({1, 1, 0});
    a->SetParent(p, true);
    ExpectNear(a->Position(), {1, 1, 0});
    // Keeping the world place means the local one is recomputed: (1,1,0) less the parent's
    // (5,5,0).
    ExpectNear(a->LocalPosition(), {-4, -4, 0});
    Transform* b = GameObject::New("b")->transform();
    b->SetLocalPosition({1, 1, 0});
    b->SetParent(p, false);
    // Here the local (1,1,0) is kept instead, so the object jumps to (6,6,0) in the world.
    ExpectNear(b->Position(), {6, 6, 0});
    EXPECT_EQ(a->GetSiblingIndex(), 0);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    b->SetAsFirstSibling();
    EXPECT_EQ(p->GetChild(0), b);
    EXPECT_EQ(b->HierarchyPath(), "p/b");

    LogCapture log;
    p->SetParent(b);
    EXPECT_EQ(p->Parent(), nullptr) << "a parent cannot become its child's child";
    EXPECT_TRUE(log.Contains(LogType::Error, "descendant"));
}

TEST_F(TransformTest, FindWalksChildNames) {
    Transform* root = GameObject::New("Root")->transform();
    Transform* panel = GameObject::New("Panel", root)->transform();
    Transform* ok = GameObject::New("Ok", panel)->transform();
    EXPECT_EQ(root->Find("Panel/Ok"), ok);
    EXPECT_EQ(root->Find("Panel/Missing"), nullptr);
    EXPECT_EQ(root->Find("Ok"), nullptr) << "only direct children at each step";
}

TEST(EulerAngles, RoundTripInTheEngineOrder) {
    const Vector3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 270}, {10, 20, 30}, {350, 180, 5}};
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::Euler(e);
        Quaternion back = Quaternion::Euler(q.EulerAngles());
        // Compares rotations, not angle triples, because different triples can describe the same
        // rotation.
        EXPECT_LT(Quaternion::Angle(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
    }
    // Z first, then X, then Y: a point on x turned 90 about z lands on y, then 90 about y leaves it there.
    Vector3 p = Quaternion::Euler(0, 90, 90) * Vector3(1, 0, 0);
    ExpectNear(p, {0, 1, 0});
}

}  // namespace
