#pragma once
// The wardrobe. Its template is not shipped yet: opening it logs the missing template and returns null,
// and the player stays where the opener left them.
#include "MiniFramework/BaseView.h"
#include "engine/resources/ComponentRegistry.h"

class NewDressUpView : public BaseView {
    ENGINE_COMPONENT(NewDressUpView)

public:
    void Fields(engine::FieldVisitor&) {}
};
