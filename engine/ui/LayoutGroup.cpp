/*
 * Supplies the steps that concrete layout groups build on. A group collects its children, stores
 * its totals per axis through SetLayoutInputForAxis, and later turns offsets from the top left
 * into child anchors, sizes and positions with SetChildAlongAxis.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ComponentKinds.h"
#include "engine/ui/LayoutUtility.h"

namespace engine::ui {

void RectOffset::Reflect(Reflector<RectOffset>& r) {
    r.Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);
}

void LayoutGroup::Reflect(Reflector<LayoutGroup>& r) {
    r.Field("padding", &LayoutGroup::padding).Field("childAlignment", &LayoutGroup::childAlignment);
}

void LayoutGroup::Awake() {
    RectTransform::Ensure(gameObject());
}

RectTransform* LayoutGroup::rectTransform() const {
    return RectTransformOf(gameObject());
}

const std::vector<RectTransform*>& LayoutGroup::CollectChildren() {
    // The result refers to this one list, so the next call changes what earlier callers hold.
    children_.clear();
    for (auto& child : gameObject()->children()) {
        // Inactive children are left out and take up no cell or gap.
        if (!child->activeInHierarchy()) continue;
        auto* rt = RectTransformOf(child.get());
        if (!rt || LayoutUtility::IgnoresLayout(child.get())) continue;
        children_.push_back(rt);
    }
    return children_;
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    Vec2 f = AnchorFractions(childAlignment);
    return axis == 0 ? f.x : f.y;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required =
        requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    RectTransform* rt = rectTransform();
    float available = rt ? (axis == 0 ? rt->size().x : rt->size().y) : 0;
    // May be negative: 100 available for 140 required at alignment 0.5 moves the start back by 20,
    // so the overflow is split between both ends.
    float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) +
           surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) const {
    // Read before the other overload changes the anchors.
    float size = axis == 0 ? child->size().x : child->size().y;
    SetChildAlongAxis(child, axis, pos, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const {
    // Both axes anchor to the top-left corner, so positions read from the left and top.
    child->anchorMin = {0, 1};
    child->anchorMax = {0, 1};
    if (axis == 0) {
        child->sizeDelta.x = size;
        // The position is that of the pivot: pos 10, size 100 and pivot 0.5 give 60.
        child->anchoredPosition.x = pos + size * child->pivot.x;
    } else {
        child->sizeDelta.y = size;
        // Here pos counts downwards but y grows upwards, and the pivot is measured from the
        // bottom: pos 10, size 40 and pivot 0.25 give -10 - 30 = -40.
        child->anchoredPosition.y = -pos - size * (1 - child->pivot.y);
    }
}

}  // namespace engine::ui
