#pragma once
// Node look-ups and tap binding shared by the store and popup screens: a missing node is logged with the
// screen's name and reads as null, so the rest of the screen still works.
#include <functional>
#include <string>

#include "MiniFramework/EventHandle.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace popupnodes {

inline engine::Transform* Node(engine::Transform* root, const std::string& path, const char* screen) {
    engine::Transform* found = root ? root->Find(path) : nullptr;
    if (!found) engine::Debug::LogError(std::string(screen) + ": no node " + path);
    return found;
}

template <class T>
T* Part(engine::Transform* root, const std::string& path, const char* screen) {
    engine::Transform* node = Node(root, path, screen);
    T* found = node ? node->gameObject()->GetComponent<T>() : nullptr;
    if (node && !found)
        engine::Debug::LogError(std::string(screen) + ": no " + T::StaticTypeName() + " at " + path);
    return found;
}

inline void OnTap(engine::Transform* node, std::function<void()> action) {
    if (!node) return;
    EventHandle::RegistEvent<EventHandle::Click>(
        node, [action = std::move(action)](engine::GameObject*) { action(); });
}

inline void SetShown(engine::Transform* node, bool shown) {
    if (node) node->gameObject()->SetActive(shown);
}

}  // namespace popupnodes
