#include "MiniFramework/UIManager.h"

#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/OrderedMap.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Resources.h"
#include "engine/ui/EventSystem.h"
#include "engine/world/Camera.h"

namespace {
// Class name of each open or hidden screen to its one instance, in the order they were registered.
engine::OrderedMap<std::string, engine::Ref<BaseView>> viewList;
engine::Ref<engine::Camera> _uiCamera;
engine::Ref<engine::Transform> _uiRoot;

const char* kRootTemplate = "UI/Prefab/UiRoot";
const char* kScreenFolder = "UI/Prefab/";

// A screen on its way out (destroyed, or asked to be at the end of this frame) counts as gone.
BaseView* Live(const engine::Ref<BaseView>& ref) {
    BaseView* view = ref.Get();
    if (!view || view->IsDestroying() || !view->gameObject() || view->gameObject()->IsDestroying())
        return nullptr;
    return view;
}

template <class T>
T* LiveObject(const engine::Ref<T>& ref) {
    T* t = ref.Get();
    return t && !t->IsDestroying() && !t->gameObject()->IsDestroying() ? t : nullptr;
}
}  // namespace

engine::Transform* UIManager::UiRoot() {
    if (engine::Transform* root = LiveObject(_uiRoot)) return root;
    engine::GameObject* go = engine::InstantiatePath(kRootTemplate);
    if (!go) {
        engine::Debug::LogError(std::string("UIManager: the UI root could not be made from ") +
                                kRootTemplate);
        return nullptr;
    }
    go->name = "UiRoot";
    engine::Object::DontDestroyOnLoad(go);
    _uiRoot = go->transform();
    return go->transform();
}

engine::Camera* UIManager::UiCamera() {
    if (engine::Camera* cam = LiveObject(_uiCamera)) return cam;
    engine::Transform* root = UiRoot();
    engine::Transform* child = root ? root->Find("Camera") : nullptr;
    _uiCamera = child ? child->gameObject()->GetComponent<engine::Camera>() : nullptr;
    return _uiCamera.Get();
}

BaseView* UIManager::Open(const std::string& key, int siblingIndex, const ViewArgs& args,
                          ScreenGetter getter) {
    if (engine::Ref<BaseView>* entry = viewList.Find(key)) {
        if (BaseView* view = Live(*entry)) {
            view->gameObject()->SetActive(true);
            if (siblingIndex >= 0) view->transform()->SetSiblingIndex(siblingIndex);
            engine::World::SafeCall(view, "Init", [&] { view->Init(args); });
            return view;
        }
        // Destroyed without going through CloseWindow (a destroy hook that keeps its entry): build anew.
        viewList.Remove(key);
    }

    engine::Transform* root = UiRoot();
    if (!root) return nullptr;
    engine::GameObject* go = engine::InstantiatePath(kScreenFolder + key, root);
    if (!go) return nullptr;
    if (siblingIndex >= 0) go->transform()->SetSiblingIndex(siblingIndex);
    go->SetActive(true);
    BaseView* view = getter(go);
    if (!view) {
        engine::Debug::LogError("UIManager: the template " + std::string(kScreenFolder) + key + " has no " +
                                key + " component");
        engine::Object::Destroy(go);
        return nullptr;
    }
    engine::World::SafeCall(view, "Init", [&] { view->Init(args); });
    // Registered only now: during its first Init a screen is not yet found by GetWindow.
    viewList[key] = view;
    return view;
}

void UIManager::CloseWindow(const std::string& viewName, bool isDestroy) {
    const engine::Ref<BaseView>* entry = viewList.Find(viewName);
    if (!entry) return;
    // A copy: Close may remove or replace the entry.
    const engine::Ref<BaseView> closed = *entry;
    BaseView* view = Live(closed);
    if (view && view->IsForever) return;
    if (view) {
        engine::World::SafeCall(view, "Close", [view] { view->Close(); });
        view = Live(closed);
        if (view) view->gameObject()->SetActive(false);
    }
    if (isDestroy) {
        if (view) engine::Object::Destroy(view->gameObject());
        const engine::Ref<BaseView>* now = viewList.Find(viewName);
        if (now && now->Id() == closed.Id()) viewList.Remove(viewName);
    }
}

void UIManager::CloseAllWindows(bool isDestroy) {
    // Closing changes the registry, so walk a copy of its keys.
    for (const std::string& key : viewList.Keys()) CloseWindow(key, isDestroy);
    for (engine::GameObject* toast : engine::GameObject::FindGameObjectsWithTag("MessageBox"))
        engine::Object::Destroy(toast);
}

bool UIManager::CanOpen(const std::string& viewName) {
    return Find(viewName) != nullptr || engine::Resources::Exists(kScreenFolder + viewName);
}

BaseView* UIManager::Find(const std::string& name) {
    const engine::Ref<BaseView>* entry = viewList.Find(name);
    return entry ? Live(*entry) : nullptr;
}

void UIManager::RemoveView(BaseView* view) {
    if (!view) return;
    const std::string name = view->TypeName();
    const engine::Ref<BaseView>* entry = viewList.Find(name);
    if (!entry) return;
    // Destroys run at the end of the frame: a screen closed and opened again in between has a new
    // instance registered, which the old one's destroy hook must leave alone.
    if (entry->Id() != view->GetInstanceID() && entry->Get()) return;
    viewList.Remove(name);
}

void UIManager::RemoveView(const std::string& name) {
    viewList.Remove(name);
}

void UIManager::EventActive(bool isActive) {
    engine::Transform* root = LiveObject(_uiRoot);
    if (!root) return;
    if (auto* caster = root->gameObject()->GetComponent<engine::GraphicRaycaster>())
        caster->SetEnabled(isActive);
    if (engine::Transform* events = root->Find("EventSystem")) events->gameObject()->SetActive(isActive);
}
