#pragma once
// A node of a level script. The runner plays nodes; the editor gives each one a marker on its canvas.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "MiniFramework/EntityTag.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/JsonCodec.h"

namespace MiniFramework {

class EntityLogic {
public:
    int Id = 0;
    EntityTag t = EntityTag::None;
    engine::Vector3 p;  // marker position on the editor canvas; playing ignores it
    std::string n;      // template name; "Begin", "End", "Fail" and "Right" mark special nodes
    std::vector<int> act;
    int ParentLogicId = 0;
    // The node's marker in the editor, empty while playing; never written.
    engine::Ref<engine::Transform> trs;

    EntityLogic() = default;
    virtual ~EntityLogic() = default;

    // Hooks the editor marker calls when it starts, is enabled and is destroyed.
    virtual void Start() {}
    virtual void OnEnable() {}
    virtual void Destroy();
    virtual void OnDestroy();
    virtual void OnTransformChange(engine::Vector3 position);
    virtual void Focus(bool isFocus);
    virtual void OnChanged(std::string_view fieldName);

    // Removes one occurrence of id from act.
    void RemoveActionID(int id);

    // The node's keys into an object: the common ones first, then the kind's own, in document order.
    virtual void WriteJson(nlohmann::ordered_json& json) const;
    // Fills every field whose key is present; false at the first key of the wrong type (error says
    // which), leaving the node partly filled.
    virtual bool ReadJson(const nlohmann::ordered_json& json, engine::JsonError& error);

protected:
    explicit EntityLogic(EntityTag kind) : t(kind) {}
};

}  // namespace MiniFramework
