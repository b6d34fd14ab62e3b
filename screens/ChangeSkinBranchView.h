#pragma once
// The outfit reward at the end of a side story: args [outfit row].
// Its template is not shipped yet: opening it logs the missing template and returns null, and every
// opener carries on with the next step of its flow.
#include "MiniFramework/BaseView.h"
#include "engine/resources/ComponentRegistry.h"

class ChangeSkinBranchView : public BaseView {
    ENGINE_COMPONENT(ChangeSkinBranchView)

public:
    void Fields(engine::FieldVisitor&) {}
};
