#pragma once
// The shipped levels document read straight from its file, so that test cases can be named after its
// levels before any engine runs.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MiniFramework/LevelScript.h"

namespace gametest {

inline const std::string& ShippedLevelsDocument() {
    static const std::string text = [] {
        std::ifstream in(std::string(SNOOPWELL_ASSETS_DIR) + "/Map/levels.json", std::ios::binary);
        std::stringstream read;
        read << in.rdbuf();
        return read.str();
    }();
    return text;
}

// Every level id of the document, in its order.
inline std::vector<std::string> ShippedLevelIds() {
    std::vector<std::string> ids;
    for (const auto& [id, script] : MiniFramework::LevelScript::ReadLevels(ShippedLevelsDocument()))
        ids.push_back(id);
    return ids;
}

}  // namespace gametest
