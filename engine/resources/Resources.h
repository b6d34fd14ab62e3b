#pragma once
#include <string>

namespace engine {

// Built-in resources by path.
class Resources {
public:
    // Points the lookups at the assets folder and lets scenes load from it.
    static void Configure(const std::string& assetsDir);
    static void Reset();
};

}  // namespace engine
