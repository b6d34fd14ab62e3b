#pragma once
// The home hub of the home scene.
// Its template is not shipped yet: opening it logs the missing template and returns null, and every
// opener carries on with the next step of its flow.
#include "MiniFramework/BaseView.h"
#include "engine/resources/ComponentRegistry.h"

class HomeView : public BaseView {
    ENGINE_COMPONENT(HomeView)

public:
    void Fields(engine::FieldVisitor&) {}
};
