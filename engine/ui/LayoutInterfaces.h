#pragma once

namespace engine {

// The layout contract between elements and controllers. Sizes per axis: min, preferred and flexible
// (a negative value means "no opinion"); the element with the highest priority that has an opinion wins.
// A rebuild runs the horizontal axis first (inputs bottom-up, then controllers top-down) and then the
// vertical one, so heights may depend on widths.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return 0.0f; }
    virtual float preferredWidth() const { return 0.0f; }
    virtual float flexibleWidth() const { return -1.0f; }
    virtual float minHeight() const { return 0.0f; }
    virtual float preferredHeight() const { return 0.0f; }
    virtual float flexibleHeight() const { return -1.0f; }
    virtual int layoutPriority() const { return 0; }
};

// Sets the sizes and positions of RectTransforms.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// A controller of its children (layout groups).
class ILayoutGroup : public ILayoutController {};

// A controller of its own rectangle (size fitters); runs before the groups of its object.
class ILayoutSelfController : public ILayoutController {};

// An element that may ask to be left out of its parent's layout.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

}  // namespace engine
