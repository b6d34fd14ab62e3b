#pragma once
// The screen manager: one instance per screen class, built from the template "UI/Prefab/" + class name
// under the UI root, which survives scene loads. Screens are kept by Ref, so a screen whose object was
// destroyed some other way reads as gone and is built afresh on the next open.
#include <concepts>
#include <string>

#include "MiniFramework/BaseView.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

template <class T>
concept ScreenClass = std::derived_from<T, BaseView> && requires {
    T::StaticTypeName();
};

class UIManager {
public:
    UIManager() = delete;

    // The UI root, made from "UI/Prefab/UiRoot" on first use or when it has been destroyed; null (logged)
    // when the template cannot be made.
    static engine::Transform* UiRoot();
    // The camera of the root's child "Camera"; null when there is none.
    static engine::Camera* UiCamera();

    // Shows the screen: the registered instance again (activated, Init called again), else a new one.
    // siblingIndex -1 leaves the drawing order alone. Null (logged) when the screen cannot be made.
    template <ScreenClass T>
    static T* OpenWindow(int siblingIndex = -1, const ViewArgs& args = {}) {
        return dynamic_cast<T*>(Open(T::StaticTypeName(), siblingIndex, args, &ScreenOf<T>));
    }
    // Whether OpenWindow could show the screen: it is live, or its template is in the build. A screen
    // that leaves the one before it asks first, so that a missing one leaves no bare scene behind.
    template <ScreenClass T>
    static bool CanOpen() {
        return CanOpen(std::string(T::StaticTypeName()));
    }
    static bool CanOpen(const std::string& viewName);
    template <ScreenClass T>
    static void CloseWindow(bool isDestroy) {
        CloseWindow(std::string(T::StaticTypeName()), isDestroy);
    }
    static void CloseWindow(const std::string& viewName, bool isDestroy);
    // Every registered screen, then every toast (objects tagged "MessageBox"), whatever isDestroy says.
    static void CloseAllWindows(bool isDestroy);

    template <ScreenClass T>
    static T* GetWindow() {
        return dynamic_cast<T*>(Find(T::StaticTypeName()));
    }
    template <ScreenClass T>
    static bool IsActiveWindow() {
        BaseView* view = Find(T::StaticTypeName());
        return view && view->IsActive;
    }

    // Drops the entry of the view's class, unless it names another (newer) instance of that class.
    static void RemoveView(BaseView* view);
    static void RemoveView(const std::string& name);

    // Turns all UI input on or off: the root's ray caster and its child "EventSystem". Makes no root.
    static void EventActive(bool isActive);

    // The registered live screen of that class name; null when none.
    static BaseView* Find(const std::string& name);

private:
    using ScreenGetter = BaseView* (*)(engine::GameObject*);
    template <class T>
    static BaseView* ScreenOf(engine::GameObject* go);
    static BaseView* Open(const std::string& key, int siblingIndex, const ViewArgs& args,
                          ScreenGetter getter);
};

#include "engine/core/GameObject.h"

template <class T>
BaseView* UIManager::ScreenOf(engine::GameObject* go) {
    return go ? go->GetComponent<T>() : nullptr;
}
