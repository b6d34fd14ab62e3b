#pragma once
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    const std::string& Name() const { return name_; }
    int Handle() const { return handle_; }
    bool IsLoaded() const { return loaded_; }
    // The root objects in their order.
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
    int RootCount() const { return static_cast<int>(roots_.size()); }

private:
    friend class World;
    friend class SceneManager;
    std::string name_;
    int handle_ = 0;
    bool loaded_ = false;
    std::vector<GameObject*> roots_;
};

}  // namespace engine
