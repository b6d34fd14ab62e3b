// The scene-object members of Extensions.
#include <algorithm>

#include "base/Extensions.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"

namespace ContainerCoreMain {
namespace {

// Walks from the transform up to its root, putting each name in front, so the result starts with a
// slash even for a root. The transform must not be null; both callers test that first.
std::string SlashedPath(const engine::Transform* t) {
    std::string path = "/" + t->gameObject()->name;
    for (const engine::Transform* p = t->Parent(); p; p = p->Parent())
        path = "/" + p->gameObject()->name + path;
    return path;
}

// Shared by the two visibility tests: counts the corners that project inside the screen. A null
// argument counts as 0, which makes both callers answer false.
int CornersOnScreen(const engine::RectTransform* rect, const engine::Camera* camera, const char* operation) {
    if (!rect || !camera) {
        engine::Debug::LogError(std::string("Extensions.") + operation + ": the rectangle or camera is null");
        return 0;
    }
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    int count = 0;
    for (const engine::Vector3& corner : rect->GetWorldCorners()) {
        const engine::Vector3 p = camera->WorldToScreenPoint(corner);
        // The upper bounds are exclusive: on a screen 800 wide, x = 0 counts and x = 800 does not.
        if (p.x >= 0 && p.x < width && p.y >= 0 && p.y < height) ++count;
    }
    return count;
}

}  // namespace

std::string Extensions::GetHierarchyPath(const engine::GameObject* go) {
    if (!go) {
        engine::Debug::LogError("Extensions.GetHierarchyPath: the object is null");
        return "";
    }
    // Dropping the leading slash gives the form FindByHierarchyPath takes; the transform overload
    // keeps it.
    return SlashedPath(go->transform()).substr(1);
}

std::string Extensions::GetHierarchyPath(const engine::Transform* transform) {
    if (!transform) {
        engine::Debug::LogError("Extensions.GetHierarchyPath: the transform is null");
        return "";
    }
    return SlashedPath(transform);
}

engine::Transform* Extensions::FindByHierarchyPath(const std::string& path) {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (path.empty() || !scene) return nullptr;
    std::vector<std::string> pieces;
    // Splits at every slash and keeps empty pieces, so "A//B" becomes "A", "" and "B", and the
    // empty piece matches only an object with an empty name.
    for (size_t start = 0;;) {
        const size_t slash = path.find('/', start);
        pieces.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    engine::Transform* current = nullptr;
    // The first root with the name is taken and there is no going back: if a later step fails
    // under it, a second root of the same name is not tried.
    for (engine::GameObject* root : scene->GetRootGameObjects())
        if (root->name == pieces[0]) {
            current = root->transform();
            break;
        }
    for (size_t i = 1; current && i < pieces.size(); ++i) {
        engine::Transform* next = nullptr;
        // The test of next stops the scan at the first matching child, so among siblings of one
        // name the lowest index wins. No match leaves current null, which ends the outer loop.
        for (int c = 0; c < current->ChildCount() && !next; ++c)
            if (current->GetChild(c)->gameObject()->name == pieces[i]) next = current->GetChild(c);
        current = next;
    }
    return current;
}

// For x 0, width 4 against x 6, width 2, xMin is 6 and xMax is 4, so the width comes out as -2.
// Callers can read a negative size as "no overlap".
engine::Rect Extensions::IntersectionWith(const engine::Rect& rect, const engine::Rect& other) {
    const float xMin = std::max(rect.XMin(), other.XMin()), yMin = std::max(rect.YMin(), other.YMin());
    const float xMax = std::min(rect.XMax(), other.XMax()), yMax = std::min(rect.YMax(), other.YMax());
    return {xMin, yMin, xMax - xMin, yMax - yMin};
}

bool Extensions::IsFullyVisibleFrom(const engine::RectTransform* rect, const engine::Camera* camera) {
    return CornersOnScreen(rect, camera, "IsFullyVisibleFrom") == 4;
}

bool Extensions::IsVisibleFrom(const engine::RectTransform* rect, const engine::Camera* camera) {
    return CornersOnScreen(rect, camera, "IsVisibleFrom") > 0;
}

}  // namespace ContainerCoreMain
