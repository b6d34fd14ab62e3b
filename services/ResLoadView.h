#pragma once
// A progress window with a filled bar, a marker riding on it and the percentage as text.
#include <functional>

#include "MiniFramework/BaseView.h"
#include "engine/core/Ref.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

class ResLoadView : public BaseView {
    ENGINE_COMPONENT(ResLoadView)
public:
    engine::Ref<engine::Image> progressImg;
    std::function<void()> callBack;
    engine::Ref<engine::RectTransform> women;
    engine::Ref<engine::Text> tex;
    float width = 0;

    // progress between 0 and 1: the text shows it in whole percent, rounded up.
    void SetVaule(float progress);

    void Awake() override;
};
