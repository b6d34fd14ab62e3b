/*
 * Saves and loads a choice as JSON, the base entity's part first and then its own fields, through
 * one list shared by both directions.
 */
#include "MiniFramework/SelectAction.h"

#include "MiniFramework/EntityJson.h"

namespace MiniFramework {
namespace {

template <class Self, class Visit>
void Fields(Self& self, Visit& visit) {
    visit("icons", self.icons);
    visit("Index", self.Index);
}

}  // namespace

void SelectAction::WriteJson(nlohmann::ordered_json& json) const {
    EntityLogic::WriteJson(json);
    EntityJson::Writer writer(json);
    Fields(*this, writer);
}

bool SelectAction::ReadJson(const nlohmann::ordered_json& json, engine::JsonError& error) {
    // A failed base read ends the load before icons or Index change.
    if (!EntityLogic::ReadJson(json, error)) return false;
    EntityJson::Reader reader(json, error);
    Fields(*this, reader);
    return reader.Ok();
}

}  // namespace MiniFramework
