#pragma once
// The full-screen cover. Opened with false it shows as its template does; opened with true it fades to
// transparent in 0.5 s. Scene flow covers with false before a load; the new scene opens it with true.
#include "MiniFramework/BaseView.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Graphic.h"

class BlackView : public BaseView {
    ENGINE_COMPONENT(BlackView)
    static constexpr float kFadeSeconds = 0.5f;

    engine::Ref<engine::Image> BG;

    // args[0]: bool, true to fade the cover out.
    void Init(const ViewArgs& args) override;
    void Awake() override;
    // Does nothing: the cover's entry is removed by closing it with destruction.
    void OnDestroy() override {}
};
