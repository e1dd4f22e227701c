#pragma once
// Layout interfaces. Elements report min/preferred/flexible sizes (values
// below 0 mean "no opinion"); controllers set the sizes of rectangles.
// A layout pass first computes the inputs bottom-up, then controls top-down,
// horizontally first, then vertically (see LayoutRebuilder).
namespace sky {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual float minWidth() const = 0;
    virtual float preferredWidth() const = 0;
    virtual float flexibleWidth() const = 0;
    virtual float minHeight() const = 0;
    virtual float preferredHeight() const = 0;
    virtual float flexibleHeight() const = 0;
    virtual int layoutPriority() const = 0;
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// Controls its children's rectangles.
class ILayoutGroup : public ILayoutController {};

// Controls its own rectangle; runs before the groups of the same object.
class ILayoutSelfController : public ILayoutController {};

}  // namespace sky
