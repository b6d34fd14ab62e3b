/*
 * Shows one message at the mouse pointer through a single instance held in a static reference.
 * Create reuses that instance or builds one under the UI root, and ShowInfo then fills and places
 * it. Awake records the instance, and both Destroy and OnDestroy release it so that a later Create
 * can build anew.
 */
#include "MiniFramework/TipBox.h"

#include "MiniFramework/UIManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/resources/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {
const char* kTemplate = "UI/Prefab/TipBox";
}

TipBox* TipBox::Create(const std::string& message) {
    TipBox* tip = ins.Get();
    // A tip already being destroyed can still be reached through the reference, so it is replaced
    // rather than reused.
    if (!tip || tip->IsDestroying()) {
        engine::Transform* root = UIManager::UiRoot();
        if (!root) return nullptr;
        engine::GameObject* go = engine::InstantiatePath(kTemplate, root);
        if (!go) return nullptr;
        tip = go->AddComponent<TipBox>();
    }
    tip->ShowInfo(message);
    return tip;
}

void TipBox::Destroy() {
    if (TipBox* tip = ins.Get()) engine::Object::Destroy(tip->gameObject());
    ins = nullptr;
}

void TipBox::Awake() {
    ins = this;
    engine::Transform* child = transform()->Find("Image/Text");
    text = child ? child->gameObject()->GetComponent<engine::Text>() : nullptr;
    if (!text) engine::Debug::LogError("TipBox: no Text at Image/Text");
}

void TipBox::OnDestroy() {
    // The old tip's hook can run after a new one has registered, so it clears the reference only
    // when that still names itself.
    if (ins.Id() == GetInstanceID()) ins = nullptr;
}

void TipBox::ShowInfo(const std::string& message) {
    if (engine::Text* t = text.Get()) t->SetText(message);
    auto* rootRect = dynamic_cast<engine::RectTransform*>(UIManager::UiRoot());
    if (!rootRect) return;
    // An overlay root is in screen pixels already; a camera root is seen through the UI camera.
    auto* canvas = rootRect->gameObject()->GetComponent<engine::Canvas>();
    bool overlay = canvas && canvas->renderMode == engine::RenderMode::ScreenSpaceOverlay;
    engine::Camera* cam = overlay ? nullptr : UIManager::UiCamera();
    engine::Vector3 mouse = engine::Input::MousePosition();
    engine::Vector2 local;
    // If the conversion fails, the tip keeps its old position but already shows the new text.
    if (!engine::ScreenPointToLocalPointInRectangle(rootRect, {mouse.x, mouse.y}, cam, local)) return;
    transform()->SetLocalPosition({local.x, local.y, 0});
}
