#pragma once
// The furnishing screen over the home scene. Its template is not shipped yet: opening it logs the
// missing template and returns null, and the player stays on the home screen.
#include "MiniFramework/BaseView.h"
#include "engine/resources/ComponentRegistry.h"

class DecorationView : public BaseView {
    ENGINE_COMPONENT(DecorationView)

public:
    // The floor buttons and progress follow the house's floor in view.
    void RefreshFloor() {}
    // Brings back the buttons a completed floor's door sequence hid.
    void ShowButton() {}
    void Fields(engine::FieldVisitor&) {}
};
