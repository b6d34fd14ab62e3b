#pragma once
// A role step: an actor walks, animates, sounds and speaks.
#include <string>

#include "MiniFramework/EntityLogic.h"
#include "MiniFramework/MoveDriveType.h"

namespace MiniFramework {

class RoleAction : public EntityLogic {
public:
    // What happens to the actor after the step.
    enum class DestroyType {
        NONE = 0,      // nothing
        DEFAULT = 1,   // hide the actor and stop its sounds
        PARTICLE = 2,  // stop the actor's particle emission
    };

    std::string k;  // the actor's key: its object's name in the room
    MoveDriveType moveDriveType = MoveDriveType::TIME_POSITION;
    float de = 0;    // wait before the step
    std::string au;  // sound, "name" or "name:delay"
    int al = 0;      // animator layer of an
    std::string an;  // animator switch; empty or "NONE" for none
    float d = 0;     // move duration (time mode)
    float mde = 0;   // further wait before the move
    std::string s;   // move speed "x:y" (speed mode); only its length counts
    std::string TargetPos;
    int Layer = 0;
    bool re = false;  // mirror the actor
    bool TipFlip = false;
    std::string tip;  // speech bubble segments
    float TipDuration = 2;
    DestroyType dey = DestroyType::NONE;

    RoleAction() : EntityLogic(EntityTag::RoleAction) {}

    void WriteJson(nlohmann::ordered_json& json) const override;
    bool ReadJson(const nlohmann::ordered_json& json, engine::JsonError& error) override;
};

}  // namespace MiniFramework
