#pragma once
// A full-screen white flash: white rises over 0.5 s, the callback runs at the brightest moment, then the
// white falls from about 0.6 to nothing over 0.3 s and the flash removes itself.
#include <functional>

#include "engine/core/MonoBehaviour.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Graphic.h"

class MaskView : public engine::MonoBehaviour {
    ENGINE_COMPONENT(MaskView)
    static constexpr float kRiseSeconds = 0.5f;
    static constexpr float kFallSeconds = 0.3f;

    engine::Ref<engine::Image> img;
    std::function<void()> callBack;

    // Starts a flash under the UI root; call (may be empty) runs when the screen is fully white. Null
    // (logged) when the template or the UI root cannot be made.
    static MaskView* ShowMask(std::function<void()> call);

    void Start() override;

private:
    engine::Routine Flash();
    void SetAlpha(float alpha);
};
