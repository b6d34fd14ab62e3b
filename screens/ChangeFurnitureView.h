#pragma once
// The furniture reward after a level, with its delivery car: args [furniture id].
// Its template is not shipped yet: opening it logs the missing template and returns null, and every
// opener carries on with the next step of its flow.
#include "MiniFramework/BaseView.h"
#include "engine/resources/ComponentRegistry.h"

class ChangeFurnitureView : public BaseView {
    ENGINE_COMPONENT(ChangeFurnitureView)

public:
    void Fields(engine::FieldVisitor&) {}
};
