// How automatic layout talks to components. Elements report the sizes they want (labels
// their text, images their sprite, groups their children); controllers set sizes and
// positions (layout groups their children, fitters their own object). The layout pass
// asks for widths first, bottom-up, then sets widths top-down, then does the same for
// heights, so a wrapped label's height is measured at its final width.
#pragma once

namespace engine::ui {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Called children first, before the sizes of that axis are read.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    // Canvas units; -1 = this element has no say.
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    // Where several elements on one object answer, the highest priority wins; among equal
    // priorities the largest value.
    virtual int layoutPriority() const { return 0; }
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// A controller of its own object's size (runs before the controllers of its children).
class ILayoutSelfController : public ILayoutController {};

// An object whose element says so is left out by the layout groups above it.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

}  // namespace engine::ui
