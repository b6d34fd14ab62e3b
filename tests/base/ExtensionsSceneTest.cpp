/*
 * Checks the scene-side helpers of Extensions: hierarchy paths, get-or-add for components,
 * rectangle intersection and on-screen tests. The tests build their own objects on the EngineTest
 * fixture and compare results exactly. A null argument is expected to give an empty, null or false
 * result and one logged error, not a crash.
 */
#include <gtest/gtest.h>

#include "base/Extensions.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "engine/world/Renderer.h"
#include "support/EngineFixture.h"

using ContainerCoreMain::Extensions;
using engine::GameObject;

namespace {

class ExtensionsScene : public enginetest::EngineTest {};

TEST_F(ExtensionsScene, HierarchyPathsRoundTrip) {
    GameObject* a = GameObject::New("A");
    GameObject* b = GameObject::New("B", a->transform());
    GameObject* c = GameObject::New("C", b->transform());
    GameObject::New("C", a->transform());  // same name, other place

    // The object form has no leading slash and the transform form has one. FindByHierarchyPath
    // finds only the first, so a path taken from a transform must lose its slash before it is
    // looked up.
    EXPECT_EQ(Extensions::GetHierarchyPath(c), "A/B/C");
    EXPECT_EQ(Extensions::GetHierarchyPath(c->transform()), "/A/B/C");
    EXPECT_EQ(Extensions::GetHierarchyPath(a), "A");
    struct Case {
        const char* path;
        engine::Transform* found;
    };
    for (const Case& k : std::vector<Case>{{"A/B/C", c->transform()},
                                           {"A", a->transform()},
                                           {"/A/B/C", nullptr},
                                           {"A/B/C/D", nullptr},
                                           {"A//B", nullptr},
                                           {"a/b/c", nullptr},
                                           {"", nullptr}}) {
        EXPECT_EQ(Extensions::FindByHierarchyPath(k.path), k.found) << k.path;
    }
    engine::LogCapture log;
    // The cast picks the GameObject overload; a bare nullptr would fit the transform one as well.
    EXPECT_EQ(Extensions::GetHierarchyPath(static_cast<const GameObject*>(nullptr)), "");
    EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
}

TEST_F(ExtensionsScene, GetOrAddComponentAddsOnlyWhenMissing) {
    GameObject* go = GameObject::New("Go");
    engine::Transform* t = go->transform();
    auto* filter = Extensions::GetOrAddComponent<engine::MeshFilter>(t);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(Extensions::GetOrAddComponent<engine::MeshFilter>(t), filter);
    EXPECT_EQ(go->GetComponents<engine::MeshFilter>().size(), 1u);
    engine::LogCapture log;
    EXPECT_EQ(Extensions::GetOrAddComponent<engine::MeshFilter>(nullptr), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1u);
}

TEST_F(ExtensionsScene, IntersectionWithIsUnclamped) {
    struct Case {
        engine::Rect a, b, expected;
    };
    // The start of the overlap is the larger of the two starts and its end the smaller of the two
    // ends, with no cut at zero. For the rectangles that lie apart, x runs from 20 to 10, so the
    // width is -10: callers must look at the sign to know that there is no overlap.
    for (const Case& c : std::vector<Case>{{{0, 0, 10, 10}, {5, 2, 10, 4}, {5, 2, 5, 4}},
                                           {{0, 0, 10, 10}, {20, 20, 5, 5}, {20, 20, -10, -10}},
                                           {{0, 0, 10, 10}, {2, 2, 3, 3}, {2, 2, 3, 3}}}) {
        EXPECT_EQ(Extensions::IntersectionWith(c.a, c.b), c.expected);
        EXPECT_EQ(Extensions::IntersectionWith(c.b, c.a), c.expected);
    }
}

TEST_F(ExtensionsScene, VisibilityCountsCornersOnScreenRightAndTopEdgesExcluded) {
    // 100 x 100 pixels seeing the world square -5..5.
    engine::Screen::SetResolution(100, 100);
    GameObject* eye = GameObject::New("Eye");
    eye->transform()->SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<engine::Camera>();
    // The downcast is unchecked and is valid only because the object was created with a
    // RectTransform.
    auto* rect =
        static_cast<engine::RectTransform*>(GameObject::NewWith<engine::RectTransform>("Panel")->transform());
    rect->SetSizeDelta({2, 2});
    struct Case {
        engine::Vector3 centre;
        bool fully, partly;
    };
    // One world unit is 10 pixels and the panel reaches 1 unit each way. At x = 4 its right edge
    // lands on pixel 100, one past the last, so those corners do not count; at 5.5 the left edge
    // is at pixel 95 and still does.
    for (const Case& c : std::vector<Case>{{{0, 0, 0}, true, true},
                                           {{4, 0, 0}, false, true},  // right edge on the border
                                           {{3.5f, 0, 0}, true, true},
                                           {{0, 4, 0}, false, true},   // top edge on the border
                                           {{-4, -4, 0}, true, true},  // left and bottom edges count
                                           {{5.5f, 0, 0}, false, true},
                                           {{8, 8, 0}, false, false}}) {
        rect->SetPosition(c.centre);
        EXPECT_EQ(Extensions::IsFullyVisibleFrom(rect, camera), c.fully) << c.centre.x << "," << c.centre.y;
        EXPECT_EQ(Extensions::IsVisibleFrom(rect, camera), c.partly) << c.centre.x << "," << c.centre.y;
    }
    engine::LogCapture log;
    EXPECT_FALSE(Extensions::IsVisibleFrom(rect, nullptr));
    EXPECT_FALSE(Extensions::IsFullyVisibleFrom(nullptr, camera));
    EXPECT_EQ(log.Count(engine::LogType::Error), 2u);
}

}  // namespace
