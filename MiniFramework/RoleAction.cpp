/*
 * Saves and loads a role step as JSON, with one field list serving both directions so that the two
 * cannot drift apart.
 */
#include "MiniFramework/RoleAction.h"

#include "MiniFramework/EntityJson.h"

namespace MiniFramework {
namespace {

// Self is const when writing and mutable when reading; the visitor decides which way each value
// goes.
template <class Self, class Visit>
void Fields(Self& self, Visit& visit) {
    visit("k", self.k);
    visit("moveDriveType", self.moveDriveType);
    visit("de", self.de);
    visit("au", self.au);
    visit("al", self.al);
    visit("an", self.an);
    visit("d", self.d);
    visit("mde", self.mde);
    visit("s", self.s);
    visit("TargetPos", self.TargetPos);
    visit("Layer", self.Layer);
    visit("re", self.re);
    visit("TipFlip", self.TipFlip);
    visit("tip", self.tip);
    visit("TipDuration", self.TipDuration);
    visit("dey", self.dey);
}

}  // namespace

void RoleAction::WriteJson(nlohmann::ordered_json& json) const {
    EntityLogic::WriteJson(json);
    EntityJson::Writer writer(json);
    Fields(*this, writer);
}

bool RoleAction::ReadJson(const nlohmann::ordered_json& json, engine::JsonError& error) {
    // The base part goes first; if it fails, the step's own fields stay untouched.
    if (!EntityLogic::ReadJson(json, error)) return false;
    EntityJson::Reader reader(json, error);
    Fields(*this, reader);
    return reader.Ok();
}

}  // namespace MiniFramework
