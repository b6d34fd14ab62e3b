#pragma once
// A level of a side story as the side-story list shows it; built from the table, never stored.
#include <string>

struct BranchLevelInfo {
    int LevelId = 0;
    std::string Icon;
};
