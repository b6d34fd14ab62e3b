#pragma once
// A camera step: move, change the view size and shake.
#include <string>

#include "MiniFramework/EntityLogic.h"
#include "MiniFramework/MoveDriveType.h"

namespace MiniFramework {

class CameraMovementAction : public EntityLogic {
public:
    MoveDriveType moveDriveType = MoveDriveType::TIME_POSITION;
    float de = 0;       // wait before the move, the size change and the shake
    float d = 0;        // duration of the move (time mode) and of the size change
    std::string Speed;  // "x:y" (speed mode); only its length counts
    float SourceSize = 0;
    float TargetSize = 0;  // equal sizes mean no size change
    std::string SourcePos;
    std::string TargetPos;  // empty means no move
    bool NeedShake = false;

    CameraMovementAction() : EntityLogic(EntityTag::CameraMovementAction) {}

    void WriteJson(nlohmann::ordered_json& json) const override;
    bool ReadJson(const nlohmann::ordered_json& json, engine::JsonError& error) override;
};

}  // namespace MiniFramework
