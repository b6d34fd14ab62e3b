#pragma once
// Tags and the 32 named layers of the project.
#include <initializer_list>
#include <string>
#include <vector>

namespace engine {

class Tags {
public:
    static void Add(const std::string& tag);
    static bool IsDefined(const std::string& tag);
    static std::vector<std::string> All();
    static void Reset();
};

class LayerMask {
public:
    static constexpr int Count = 32;
    // -1 for an unknown name.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    static void SetLayerName(int layer, const std::string& name);
    static int GetMask(std::initializer_list<std::string> names);
    static void Reset();
};

}  // namespace engine
