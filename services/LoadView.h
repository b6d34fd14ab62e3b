#pragma once
// The boot's loading screen: a bar that fills over 3 s with a marker riding on it. It finishes when the
// tracking client announces its start, or 1 s after the bar is full when the client had started before;
// the finish runs the boot's callback once and removes the screen.
#include <functional>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

class LoadView : public engine::MonoBehaviour {
    ENGINE_COMPONENT(LoadView)
public:
    static constexpr const char* TemplatePath = "UI/Prefab/Loading";
    static constexpr float FillSeconds = 3;
    static constexpr float FinishDelay = 1;
    static constexpr float DestroyDelay = 0.1f;
    // The screen aspect (width / height) the bar's travel was laid out for.
    static constexpr float ReferenceAspect = 0.55979455f;

    engine::Ref<engine::Image> progressImg;
    std::function<void()> callBack;
    engine::Ref<engine::RectTransform> women;
    engine::Tween LoadingTween;
    float width = 0;
    bool isFinish = false;

    // The one way to make the screen: from its template, kept across scene loads. Null (logged) when the
    // template is missing.
    static LoadView* Create(std::function<void()> call);
    // Runs the callback and removes the screen; only the first call acts.
    void OnFinish();
    void Destr();

    void Awake() override;
    void OnDestroy() override;

    // The marker's travel for a bar of the given preferred width on the current screen.
    static float TravelFor(float preferredWidth);

private:
    void PlaceMarker();
    void OnFilled();
};
