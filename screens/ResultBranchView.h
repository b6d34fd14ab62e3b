#pragma once
// The win screen of a side-story level.
#include "MiniFramework/BaseView.h"
#include "engine/resources/ComponentRegistry.h"

class ResultBranchView : public BaseView {
    ENGINE_COMPONENT(ResultBranchView)

public:
    void Fields(engine::FieldVisitor&) {}
};
