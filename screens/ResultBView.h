#pragma once
// The win screen of a story level.
#include "MiniFramework/BaseView.h"
#include "engine/resources/ComponentRegistry.h"

class ResultBView : public BaseView {
    ENGINE_COMPONENT(ResultBView)

public:
    void Fields(engine::FieldVisitor&) {}
};
