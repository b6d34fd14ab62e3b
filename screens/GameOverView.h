#pragma once
// The fail screen after a wrong answer.
#include "MiniFramework/BaseView.h"
#include "engine/resources/ComponentRegistry.h"

class GameOverView : public BaseView {
    ENGINE_COMPONENT(GameOverView)

public:
    void Fields(engine::FieldVisitor&) {}
};
