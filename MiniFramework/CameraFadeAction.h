#pragma once
// A fade of the screen cover.
#include "MiniFramework/EntityLogic.h"

namespace MiniFramework {

class CameraFadeAction : public EntityLogic {
public:
    float de = 0;  // wait before the fade
    float d = 0;   // fade duration
    float SourceAlpha = 0;
    float TargetAlpha = 0;  // equal values mean no fade

    CameraFadeAction() : EntityLogic(EntityTag::CameraFadeAction) {}

    void WriteJson(nlohmann::ordered_json& json) const override;
    bool ReadJson(const nlohmann::ordered_json& json, engine::JsonError& error) override;
};

}  // namespace MiniFramework
