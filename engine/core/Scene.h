#pragma once
#include <string>
#include <vector>

#include "engine/core/SlotList.h"

namespace engine {

class GameObject;
// A root object's place among its scene's roots (kept by its transform).
struct RootSlot {
    size_t& operator()(GameObject* go) const;
};

class Scene {
public:
    const std::string& Name() const { return name_; }
    int Handle() const { return handle_; }
    bool IsLoaded() const { return loaded_; }
    // The root objects in their order.
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_.Items(); }
    int RootCount() const { return static_cast<int>(roots_.Size()); }
    // For Transform's sibling index of a root.
    size_t RootIndexOf(GameObject* go) const { return roots_.IndexOf(go); }
    void MoveRoot(GameObject* go, size_t index) { roots_.Move(go, index); }

private:
    friend class World;
    friend class SceneManager;
    std::string name_;
    int handle_ = 0;
    bool loaded_ = false;
    SlotList<GameObject, RootSlot> roots_;
};

}  // namespace engine
