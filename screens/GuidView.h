#pragma once
// The guide pointer on a template node: it shows or hides its child "Image" as GUIDE_SHOW says. Nothing
// opens it through the screen manager; it lives on its node and only follows the message.
#include "MiniFramework/BaseView.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"

class GuidView : public BaseView {
    ENGINE_COMPONENT(GuidView)

public:
    engine::Ref<engine::Transform> img;

    void Show(bool isActive);

    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor&) {}

private:
    bool listening_ = false;
};
