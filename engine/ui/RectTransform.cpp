/*
 * Works out a rectangle from anchors, pivot, offset and size, and keeps the Transform's local x
 * and y in step with it. rect() gives the size and PivotPosition the place, both from the parent's
 * rectangle, which is computed anew up the chain of parents on each call. The setters change only
 * the stored fields, so the Transform follows at the next ApplyToTransform.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/ui/ComponentKinds.h"

namespace engine::ui {

ENGINE_REGISTER(RectTransform)

void RectTransform::Reflect(Reflector<RectTransform>& r) {
    r.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

RectTransform* RectTransform::Ensure(GameObject* object) {
    if (auto* rt = RectTransformOf(object)) return rt;
    return object->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject()->parent();
    return p ? RectTransformOf(p) : nullptr;
}

Rect RectTransform::parentRectangle() const {
    RectTransform* p = parentRect();
    return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const {
    Vec2 s;
    // A driven size replaces anchors and sizeDelta and ends the climb through the parents.
    if (driven_) {
        s = drivenSize_;
    } else {
        Vec2 parent = parentRectangle().size();
        // Anchors 0.25 and 0.75 in a parent 400 wide span 200, and a sizeDelta of -20 leaves 180.
        // Equal anchors span nothing, so sizeDelta is then the whole size.
        s = {parent.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
             parent.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    }
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

// The result is in the parent's space, whose origin is the parent's pivot. For a parent with x =
// -100 and width 200, anchors 0 and 1 give -100 and 100; a pivot of 0.5 lands on 0, and
// anchoredPosition is added to that.
Vec2 RectTransform::PivotPosition(const Rect& parent) const {
    Vec2 lo{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
    Vec2 hi{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
    return {lo.x + (hi.x - lo.x) * pivot.x + anchoredPosition.x,
            lo.y + (hi.y - lo.y) * pivot.y + anchoredPosition.y};
}

Vec2 RectTransform::offsetMin() const {
    Rect parent = parentRectangle();
    Rect own = rect();
    Vec2 p = PivotPosition(parent);
    return {p.x + own.x - (parent.x + parent.width * anchorMin.x),
            p.y + own.y - (parent.y + parent.height * anchorMin.y)};
}

Vec2 RectTransform::offsetMax() const {
    Rect parent = parentRectangle();
    Rect own = rect();
    Vec2 p = PivotPosition(parent);
    return {p.x + own.xMax() - (parent.x + parent.width * anchorMax.x),
            p.y + own.yMax() - (parent.y + parent.height * anchorMax.y)};
}

// Moves the lower-left corner and leaves the upper-right one in place. With d.x = 10 and a pivot
// of 0.5 the width shrinks by 10 and the pivot moves by 5, so the left edge moves 10 and the right
// edge 0.
void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 d = v - offsetMin();
    sizeDelta -= d;
    anchoredPosition += Vec2{d.x * (1 - pivot.x), d.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 d = v - offsetMax();
    sizeDelta += d;
    anchoredPosition += Vec2{d.x * pivot.x, d.y * pivot.y};
}

// Solves the size formula of rect() for sizeDelta: to be 300 wide in a parent of 400 with anchors
// 0 and 1 it becomes -100. With unequal anchors the size changes again when the parent's does.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vec2 parent = parentRectangle().size();
    if (axis == Axis::Horizontal)
        sizeDelta.x = size - parent.x * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - parent.y * (anchorMax.y - anchorMin.y);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    bool vertical = edge == RectEdge::Top || edge == RectEdge::Bottom;
    bool fromEnd = edge == RectEdge::Top || edge == RectEdge::Right;
    float anchor = fromEnd ? 1.0f : 0.0f;
    float& aMin = vertical ? anchorMin.y : anchorMin.x;
    float& aMax = vertical ? anchorMax.y : anchorMax.x;
    float& delta = vertical ? sizeDelta.y : sizeDelta.x;
    float& pos = vertical ? anchoredPosition.y : anchoredPosition.x;
    float piv = vertical ? pivot.y : pivot.x;
    aMin = aMax = anchor;
    delta = size;
    // The position is that of the pivot, not of the edge. With inset 10, size 100 and pivot 0.5 it
    // is 60 from the left edge and -60 from the right.
    pos = fromEnd ? -inset - size * (1 - piv) : inset + size * piv;
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    Rect r = rect();
    Transform* t = transform();
    out[0] = t->TransformPoint({r.x, r.y, 0});
    out[1] = t->TransformPoint({r.x, r.yMax(), 0});
    out[2] = t->TransformPoint({r.xMax(), r.yMax(), 0});
    out[3] = t->TransformPoint({r.xMax(), r.y, 0});
}

void RectTransform::ApplyToTransform() {
    if (driven_) return;  // the canvas places itself
    Transform* t = transform();
    Vec3 local = t->localPosition();
    // A difference from the last write means the Transform was moved directly: 50 written and 58
    // found adds 8 to anchoredPosition. This must come before PivotPosition, or the move would be
    // overwritten. Until written_ is set there is no earlier write to compare with.
    if (written_ && (local.x != lastWritten_.x || local.y != lastWritten_.y))
        anchoredPosition += Vec2{local.x - lastWritten_.x, local.y - lastWritten_.y};
    Vec2 p = PivotPosition(parentRectangle());
    if (p.x != local.x || p.y != local.y) t->SetLocalPosition({p.x, p.y, local.z});
    written_ = true;
    lastWritten_ = p;
}

}  // namespace engine::ui
