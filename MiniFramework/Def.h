#pragma once
// The level editor's definitions. Its messages share the bus with the game's Define::Msg; the bus tells
// the two enums apart, so equal numbers never meet.

#include <string>
#include <string_view>

#include "engine/data/OrderedMap.h"

namespace MiniFramework {

struct Def {
    // The editor's project paths, relative to the project's data folder.
    static constexpr std::string_view EditSaveMapPath = "/MiniFramework/Resources/Map/Conf";
    static constexpr std::string_view LevelConfPath = "/Game/Resources/Map/levels.json";
    // Node kind number to node class name; "None" stands for the base class EntityLogic.
    static const engine::OrderedMap<int, std::string>& EntityMapping();

    enum class Msg {
        ENTITY_FOUCS = 0,             // Entitybase
        DEL_ENTITY_TO_EDIT = 1,       // EntityLogic
        ADD_ENTITY_TO_EDIT = 2,       // EntityLogic
        UPDATE_CAMERA_TRANSFORM = 3,  // none
        CAMERA_PICTURE = 4,           // std::string name
    };
};

}  // namespace MiniFramework
