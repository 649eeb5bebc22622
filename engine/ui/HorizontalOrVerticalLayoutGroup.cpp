/*
 * Lays out rows and columns with the same two methods, where axis and isVertical together tell
 * whether the work runs along the line of children or across it. CalcAlongAxis sums up the
 * children's sizes and stores the totals; SetChildrenAlongAxis reads those totals back to share
 * out the room, so the calculation for an axis must come before its placement. Both use the list
 * as last collected, which the row and column classes refresh before each call.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>
#include "engine/ui/LayoutUtility.h"

namespace engine::ui {

ENGINE_REGISTER(HorizontalLayoutGroup)
ENGINE_REGISTER(VerticalLayoutGroup)

void HorizontalOrVerticalLayoutGroup::Reflect(Reflector<HorizontalOrVerticalLayoutGroup>& r) {
    r.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, bool controlSize,
                                                 bool forceExpand, float& min, float& preferred,
                                                 float& flexible) const {
    Axis a = axis == 0 ? Axis::Horizontal : Axis::Vertical;
    // An uncontrolled child reports its current size as both minimum and preferred, so its cell
    // can't shrink below it.
    if (!controlSize) {
        min = preferred = axis == 0 ? child->size().x : child->size().y;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child->gameObject(), a);
        preferred = LayoutUtility::GetPreferredSize(child->gameObject(), a);
        flexible = LayoutUtility::GetFlexibleSize(child->gameObject(), a);
    }
    // Raises the weight to at least 1, so a child with a larger one keeps its bigger share.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
    // Across the row (heights of a horizontal group) the largest child decides; along it
    // the children add up.
    bool across = isVertical != (axis == 1);
    for (RectTransform* child : children()) {
        float min, preferred, flexible;
        ChildSizes(child, axis, control, expand, min, preferred, flexible);
        // The maximum starts from the padding, so each candidate includes it: children of 30 and
        // 50 with padding 10 give 60 across, but 90 along without spacing.
        if (across) {
            totalMin = std::max(totalMin, min + pad);
            totalPreferred = std::max(totalPreferred, preferred + pad);
            totalFlexible = std::max(totalFlexible, flexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds a gap after every child and the last has none. An empty group added no gap, so
    // subtracting one would push its total below the padding.
    if (!across && !children().empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // Preferred is kept at or above the minimum, which the shrinking in SetChildrenAlongAxis
    // relies on.
    SetLayoutInputForAxis(totalMin, std::max(totalMin, totalPreferred), totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    float size = axis == 0 ? rt->size().x : rt->size().y;
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = GetAlignmentOnAxis(axis);
    bool across = isVertical != (axis == 1);
    // A copy, so reversing it leaves the collected list in hierarchy order.
    std::vector<RectTransform*> order = children();
    if (reverseArrangement) std::reverse(order.begin(), order.end());

    if (across) {
        float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (RectTransform* child : order) {
            float min, preferred, flexible;
            ChildSizes(child, axis, control, expand, min, preferred, flexible);
            // A flexible child fills the inner space, others stop at their preferred size: with
            // 200 inside, minimum 50 and preferred 120, the result is 200 or 120. The inner max
            // keeps the upper bound from falling below the lower one, as std::clamp requires.
            float required = std::clamp(inner, min, std::max(min, flexible > 0 ? size : preferred));
            float start = GetStartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                float own = axis == 0 ? child->size().x : child->size().y;
                SetChildAlongAxis(child, axis, start + (required - own) * alignment);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float flexibleShare = 0;
    float surplus = size - totalPreferred(axis);
    // Spare room moves the whole block by the alignment if no child is flexible; otherwise it is
    // split by weight: 60 spare over weights 1 and 2 gives 20 and 40.
    if (surplus > 0) {
        // The stored total includes the padding and GetStartOffset adds it again, so it is taken
        // off here.
        if (totalFlexible(axis) == 0)
            pos = GetStartOffset(axis, totalPreferred(axis) -
                                           (axis == 0 ? padding.horizontal() : padding.vertical()));
        else
            flexibleShare = surplus / totalFlexible(axis);
    }
    // Short of room, every child shrinks from its preferred toward its minimum size alike.
    float t = 0;
    // Equal totals would divide by zero. With totals of 100 and 200 in a size of 150, t is 0.5, so
    // a child ranging from 40 to 80 gets 60. Below the total minimum t stays 0 and the children
    // run past the end.
    if (totalMin(axis) != totalPreferred(axis))
        t = std::clamp((size - totalMin(axis)) / (totalPreferred(axis) - totalMin(axis)), 0.0f,
                       1.0f);
    for (RectTransform* child : order) {
        float min, preferred, flexible;
        ChildSizes(child, axis, control, expand, min, preferred, flexible);
        float cell = min + (preferred - min) * t + flexible * flexibleShare;
        if (control) {
            SetChildAlongAxis(child, axis, pos, cell);
        } else {
            // The child keeps its own size and the alignment places it within its cell; expansion
            // widens the cell, not the child.
            float own = axis == 0 ? child->size().x : child->size().y;
            SetChildAlongAxis(child, axis, pos + (cell - own) * alignment);
        }
        // Advances by the cell, not the child's own size, so the shares stay intact.
        pos += cell + spacing;
    }
}

}  // namespace engine::ui
