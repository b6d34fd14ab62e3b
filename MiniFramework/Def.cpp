/*
 * Builds the node kind table on the first call and returns that same map afterwards; its numbers
 * match EntityTag.
 */
#include "MiniFramework/Def.h"

namespace MiniFramework {

const engine::OrderedMap<int, std::string>& Def::EntityMapping() {
    static const engine::OrderedMap<int, std::string> mapping{
        {0, "None"},
        {1, "RoleAction"},
        {2, "SelectAction"},
        {3, "CameraMovementAction"},
        {4, "CameraFadeAction"},
    };
    return mapping;
}

}  // namespace MiniFramework
