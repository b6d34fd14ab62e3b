/*
 * Shows a separately rendered rig inside a RawImage. AddEntityToRender gets a rig from
 * CreateRender, gives its camera a new render texture, puts the same texture in the image and
 * returns the rig's "point" transform. GetInstance makes the manager on demand and Awake records
 * it and loads the rig template, which CreateRender needs.
 */
#include "MiniFramework/RenderTexManager.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/world/Camera.h"

namespace MiniFramework {

namespace {
const char* kRigTemplate = "Prefabs/Render";
constexpr int kDepthBits = 16;
}  // namespace

RenderTexManager* RenderTexManager::GetInstance() {
    // A manager already being destroyed counts as missing, since new rigs would become children of
    // an object about to go.
    if (RenderTexManager* manager = _instance.Get(); manager && !manager->IsDestroying()) return manager;
    engine::GameObject* go = engine::GameObject::New("RenderTexManager");
    go->transform()->SetPosition({100, 100, 0});
    return go->AddComponent<RenderTexManager>();
}

void RenderTexManager::Awake() {
    _instance = this;
    renderPrefab = engine::Resources::Load<engine::Template>(kRigTemplate);
}

engine::GameObject* RenderTexManager::CreateRender() {
    if (!renderPrefab) {
        engine::Debug::LogError(std::string("RenderTexManager: no rig template ") + kRigTemplate);
        return nullptr;
    }
    engine::GameObject* rig = engine::Instantiate(renderPrefab, transform());
    if (!rig) return nullptr;
    // The index is used before it is raised and the name after: with posIndex at 3 the rig stands
    // at 3 times detlaVec and is named "4". The count only goes up here, so each rig gets a place
    // of its own.
    rig->transform()->SetLocalPosition(detlaVec * static_cast<float>(posIndex));
    ++posIndex;
    rig->transform()->SetLocalScale(engine::Vector3::One());
    rig->name = std::to_string(posIndex);
    return rig;
}

engine::Transform* RenderTexManager::AddEntityToRender(engine::RawImage* image) {
    if (!image || !image->rectTransform()) {
        engine::Debug::LogError("RenderTexManager.AddEntityToRender needs a raw image");
        return nullptr;
    }
    engine::GameObject* rig = CreateRender();
    if (!rig) return nullptr;
    engine::Vector2 size = image->rectTransform()->Size();
    // Twice the image's size in each direction. The fraction is cut before doubling, so 150.7
    // gives 300, not 301.
    int width = static_cast<int>(size.x) * 2;
    int height = static_cast<int>(size.y) * 2;
    auto texture = std::make_shared<engine::RenderTexture>(width, height, kDepthBits);
    if (auto* cam = rig->GetComponentInChildren<engine::Camera>(true)) {
        cam->targetTexture = texture;
        cam->orthographicSize = 1;
    } else {
        engine::Debug::LogError(std::string("RenderTexManager: the rig ") + kRigTemplate + " has no camera");
    }
    image->texture = texture;
    engine::Transform* point = rig->transform()->Find("point");
    if (!point)
        engine::Debug::LogError(std::string("RenderTexManager: the rig ") + kRigTemplate + " has no point");
    // Null when the rig has no "point"; the rig and the image's new texture stay in place even
    // then.
    return point;
}

}  // namespace MiniFramework
