#pragma once
// The level editor's definitions. Its messages share the bus with the game's Define::Msg; the bus tells
// the two enums apart, so equal numbers never meet.

namespace MiniFramework {

struct Def {
    enum class Msg {
        ENTITY_FOUCS = 0,             // Entitybase
        DEL_ENTITY_TO_EDIT = 1,       // EntityLogic
        ADD_ENTITY_TO_EDIT = 2,       // EntityLogic
        UPDATE_CAMERA_TRANSFORM = 3,  // none
        CAMERA_PICTURE = 4,           // std::string name
    };
};

}  // namespace MiniFramework
