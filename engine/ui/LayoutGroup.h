// The base of layout groups: components that place (and may size) the children of their
// object inside its rectangle less a padding, aligned by childAlignment. A group is also a
// layout element: it asks for the room its children need, so a ContentSizeFitter or a
// group above can size it.
#pragma once
#include <vector>
#include "engine/core/Component.h"
#include "engine/data/FieldTraits.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchorNames.h"

namespace engine::ui {

struct RectOffset {
    ENGINE_STRUCT(RectOffset)
    int left = 0, right = 0, top = 0, bottom = 0;
    static void Reflect(Reflector<RectOffset>& r);
    float horizontal() const { return static_cast<float>(left + right); }
    float vertical() const { return static_cast<float>(top + bottom); }
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
    ENGINE_CLASS(LayoutGroup, Component)
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    static void Reflect(Reflector<LayoutGroup>& r);

    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }

    void CalculateLayoutInputHorizontal() override { CollectChildren(); }

    void Awake() override;

protected:
    RectTransform* rectTransform() const;
    // Active children with a RectTransform that do not ignore layout, in sibling order.
    const std::vector<RectTransform*>& CollectChildren();
    const std::vector<RectTransform*>& children() const { return children_; }

    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float totalMin(int axis) const { return totalMin_[axis]; }
    float totalPreferred(int axis) const { return totalPreferred_[axis]; }
    float totalFlexible(int axis) const { return totalFlexible_[axis]; }
    // 0, 0.5 or 1 along the axis (y from the top).
    float GetAlignmentOnAxis(int axis) const;
    // Where content that needs `requiredSpaceWithoutPadding` starts, from the left or top edge.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Anchors the child to the top-left corner and places it `pos` in from the left (x)
    // or top (y) edge, keeping its size, or giving it `size`.
    void SetChildAlongAxis(RectTransform* child, int axis, float pos) const;
    void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const;

private:
    std::vector<RectTransform*> children_;  // valid during one call
    float totalMin_[2] = {0, 0}, totalPreferred_[2] = {0, 0}, totalFlexible_[2] = {0, 0};
};

}  // namespace engine::ui
