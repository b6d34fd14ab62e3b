#pragma once
// The parts of the layout system, as interfaces a component takes on: an element reports the sizes it
// would like, a controller sets sizes and places, a group places its children, a self controller sizes
// its own rect, an ignorer asks to be left out. Negative element values mean "no opinion".

namespace engine {

struct ILayoutElement {
    virtual ~ILayoutElement() = default;
    // Called children first, horizontal before vertical, before the values are read.
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual float MinWidth() const = 0;
    virtual float PreferredWidth() const = 0;
    virtual float FlexibleWidth() const = 0;
    virtual float MinHeight() const = 0;
    virtual float PreferredHeight() const = 0;
    virtual float FlexibleHeight() const = 0;
    // The values of the highest priority on an object win.
    virtual int LayoutPriority() const = 0;
};

struct ILayoutController {
    virtual ~ILayoutController() = default;
    // Called parents first, horizontal before vertical.
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// Places the children of its own rect.
struct ILayoutGroup : ILayoutController {};

// Sizes its own rect; runs before the groups on the same object.
struct ILayoutSelfController : ILayoutController {};

struct ILayoutIgnorer {
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoreLayout() const = 0;
};

}  // namespace engine
