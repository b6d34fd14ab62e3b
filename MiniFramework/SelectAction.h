#pragma once
// A choice: the story stops and offers answers; act[i] follows answer i.
#include <string>

#include "MiniFramework/EntityLogic.h"

namespace MiniFramework {

class SelectAction : public EntityLogic {
public:
    std::string icons;  // answers separated by '#', in display order
    int Index = 1;      // the choice's ordinal within the level, from 1

    SelectAction() : EntityLogic(EntityTag::SelectAction) {}

    void WriteJson(nlohmann::ordered_json& json) const override;
    bool ReadJson(const nlohmann::ordered_json& json, engine::JsonError& error) override;
};

}  // namespace MiniFramework
