#pragma once
// The outfit reward after a story level: args [outfit row, level id].
// Its template is not shipped yet: opening it logs the missing template and returns null, and every
// opener carries on with the next step of its flow.
#include "MiniFramework/BaseView.h"
#include "engine/resources/ComponentRegistry.h"

class ChangeSkinView : public BaseView {
    ENGINE_COMPONENT(ChangeSkinView)

public:
    void Fields(engine::FieldVisitor&) {}
};
