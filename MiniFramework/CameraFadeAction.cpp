/*
 * Saves and loads a fade node through a single key list, run with a Writer or a Reader, so both
 * directions keep the same keys in the same order.
 */
#include "MiniFramework/CameraFadeAction.h"

#include "MiniFramework/EntityJson.h"

namespace MiniFramework {
namespace {

template <class Self, class Visit>
void Fields(Self& self, Visit& visit) {
    visit("de", self.de);
    visit("d", self.d);
    visit("SourceAlpha", self.SourceAlpha);
    visit("TargetAlpha", self.TargetAlpha);
}

}  // namespace

void CameraFadeAction::WriteJson(nlohmann::ordered_json& json) const {
    EntityLogic::WriteJson(json);
    EntityJson::Writer writer(json);
    Fields(*this, writer);
}

bool CameraFadeAction::ReadJson(const nlohmann::ordered_json& json, engine::JsonError& error) {
    // The base reads the common keys and rejects anything but an object before these are tried.
    if (!EntityLogic::ReadJson(json, error)) return false;
    EntityJson::Reader reader(json, error);
    Fields(*this, reader);
    return reader.Ok();
}

}  // namespace MiniFramework
