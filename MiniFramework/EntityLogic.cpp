/*
 * Holds the behaviour shared by the node kinds: the common JSON keys, the link list and the
 * cleanup of marker and timers. Derived kinds call WriteJson and ReadJson here before handling
 * their own keys.
 */
#include "MiniFramework/EntityLogic.h"

#include <algorithm>

#include "MiniFramework/EntityJson.h"
#include "MiniFramework/TimerManager.h"
#include "engine/core/GameObject.h"

namespace MiniFramework {
namespace {

template <class Self, class Visit>
void Fields(Self& self, Visit& visit) {
    visit("Id", self.Id);
    visit("t", self.t);
    visit("p", self.p);
    visit("n", self.n);
    visit("act", self.act);
    visit("ParentLogicId", self.ParentLogicId);
}

}  // namespace

void EntityLogic::Destroy() {
    // An empty trs, as while playing, leaves nothing to destroy.
    if (engine::Transform* marker = trs.Get()) engine::Object::Destroy(marker->gameObject());
}

void EntityLogic::OnDestroy() {
    // The timers whose callbacks belong to this node go with it.
    TimerManager::Ins().UnRegisterTimer(OwnerKey::Of(this));
}

void EntityLogic::OnTransformChange(engine::Vector3 position) {
    p = position;
}

void EntityLogic::Focus(bool) {}

void EntityLogic::OnChanged(std::string_view) {}

void EntityLogic::RemoveActionID(int id) {
    // Erases just the first match: removing 4 from {4, 7, 4} leaves {7, 4}, and an unknown id
    // changes nothing.
    auto it = std::find(act.begin(), act.end(), id);
    if (it != act.end()) act.erase(it);
}

void EntityLogic::WriteJson(nlohmann::ordered_json& json) const {
    json = nlohmann::ordered_json::object();
    EntityJson::Writer writer(json);
    Fields(*this, writer);
}

bool EntityLogic::ReadJson(const nlohmann::ordered_json& json, engine::JsonError& error) {
    // Fails before a field is touched.
    if (!json.is_object()) return engine::detail::JsonTypeError(error, "an object", json);
    EntityJson::Reader reader(json, error);
    Fields(*this, reader);
    return reader.Ok();
}

}  // namespace MiniFramework
