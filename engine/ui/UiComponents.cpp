/*
 * Ties the UI component types to ComponentRegistry in one pass of template calls, one call per
 * type. The rect transform is passed to RegisterTransform, the others to Register. The file keeps
 * no state of its own; what a call leaves behind lives in the registry.
 */
#include "engine/ui/UiComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

// A new UI component type needs a line here, with a header that declares it among the includes.
// Several types, such as CanvasScaler, Toggle and RawImage, have no include of their own name and
// come in through the other headers.
void RegisterUiComponents() {
    ComponentRegistry::RegisterTransform<RectTransform>();
    ComponentRegistry::Register<Canvas>();
    ComponentRegistry::Register<CanvasScaler>();
    ComponentRegistry::Register<CanvasGroup>();
    ComponentRegistry::Register<Image>();
    ComponentRegistry::Register<RawImage>();
    ComponentRegistry::Register<Text>();
    ComponentRegistry::Register<GraphicRaycaster>();
    ComponentRegistry::Register<PhysicsRaycaster>();
    ComponentRegistry::Register<EventSystem>();
    ComponentRegistry::Register<Button>();
    ComponentRegistry::Register<Toggle>();
    ComponentRegistry::Register<ToggleGroup>();
    ComponentRegistry::Register<ScrollRect>();
    ComponentRegistry::Register<Mask>();
    ComponentRegistry::Register<RectMask2D>();
    ComponentRegistry::Register<HorizontalLayoutGroup>();
    ComponentRegistry::Register<VerticalLayoutGroup>();
    ComponentRegistry::Register<GridLayoutGroup>();
    ComponentRegistry::Register<LayoutElement>();
    ComponentRegistry::Register<ContentSizeFitter>();
    ComponentRegistry::Register<InputField>();
}

}  // namespace engine
