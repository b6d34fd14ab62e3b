/*
 * Saves and loads a camera step by handing one key list to either a Writer or a Reader, so a key
 * added to the list is both written and read.
 */
#include "MiniFramework/CameraMovementAction.h"

#include "MiniFramework/EntityJson.h"

namespace MiniFramework {
namespace {

template <class Self, class Visit>
void Fields(Self& self, Visit& visit) {
    visit("moveDriveType", self.moveDriveType);
    visit("de", self.de);
    visit("d", self.d);
    visit("Speed", self.Speed);
    visit("SourceSize", self.SourceSize);
    visit("TargetSize", self.TargetSize);
    visit("SourcePos", self.SourcePos);
    visit("TargetPos", self.TargetPos);
    visit("NeedShake", self.NeedShake);
}

}  // namespace

void CameraMovementAction::WriteJson(nlohmann::ordered_json& json) const {
    // Must run first: the base replaces json with a fresh object, which would wipe keys written
    // earlier.
    EntityLogic::WriteJson(json);
    EntityJson::Writer writer(json);
    Fields(*this, writer);
}

bool CameraMovementAction::ReadJson(const nlohmann::ordered_json& json, engine::JsonError& error) {
    if (!EntityLogic::ReadJson(json, error)) return false;
    EntityJson::Reader reader(json, error);
    Fields(*this, reader);
    return reader.Ok();
}

}  // namespace MiniFramework
