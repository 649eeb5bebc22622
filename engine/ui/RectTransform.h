// The rectangle of a user-interface object, beside its Transform: anchors in the parent's
// rectangle, a pivot, the pivot's offset from the anchors and the size beyond what the
// anchors span. It writes the Transform's local x and y from these, so rotation, scale and
// depth stay the Transform's own; a move made on the Transform directly is taken over as
// a change of anchoredPosition.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector.h"

namespace engine::ui {

enum class Axis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left, Right, Top, Bottom };

class RectTransform final : public Component {
    ENGINE_CLASS(RectTransform, Component)
public:
    // Fractions of the parent's rectangle: equal anchors pin a point, unequal ones stretch.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    // The pivot in the own rectangle: (0, 0) bottom-left, (1, 1) top-right.
    Vec2 pivot{0.5f, 0.5f};
    // Where the pivot sits relative to the anchors' pivot-weighted point, canvas units.
    Vec2 anchoredPosition{0, 0};
    // The size minus what the anchors span of the parent.
    Vec2 sizeDelta{100, 100};

    static void Reflect(Reflector<RectTransform>& r);

    // The object's RectTransform, added when it has none.
    static RectTransform* Ensure(GameObject* object);

    // The rectangle in the object's own space (origin at the pivot), computed from the
    // parent's rectangle now, so it is current right after any change.
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    // The parent's RectTransform, or null.
    RectTransform* parentRect() const;
    // The rectangle of the parent as this one is placed in it: its rect(), a zero-size one
    // when the parent has no RectTransform, or what the canvas sets for a root canvas.
    Rect parentRectangle() const;

    // The offsets of the rect's corners from the anchor corners.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Resizes along an axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent, `inset` in from it, with the given size.
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec3 out[4]) const;

    // Writes the local x and y of the Transform (the layout pass does this for every
    // object each frame, after taking over moves made on the Transform since the last
    // write). The first write happens on Awake: from then on these fields are the truth.
    void ApplyToTransform();
    void Awake() override { ApplyToTransform(); }

    // For canvases: a root canvas sets its own rectangle (the screen) instead of anchors.
    void SetDrivenRect(Vec2 size) {
        driven_ = true;
        drivenSize_ = size;
    }
    void ClearDrivenRect() { driven_ = false; }
    bool isDriven() const { return driven_; }

private:
    Vec2 PivotPosition(const Rect& parent) const;
    bool driven_ = false;
    Vec2 drivenSize_{};
    bool written_ = false;
    Vec2 lastWritten_{};
};

}  // namespace engine::ui
