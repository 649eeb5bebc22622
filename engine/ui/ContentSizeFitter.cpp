/*
 * Asks LayoutUtility for the object's minimum or preferred size and writes it to its
 * RectTransform, one axis per call so that the two fits can differ.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

ENGINE_REGISTER(ContentSizeFitter)

void ContentSizeFitter::Reflect(Reflector<ContentSizeFitter>& r) {
    r.Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
}

void ContentSizeFitter::Awake() {
    // Gives Fit a RectTransform to resize; Fit still does nothing if there is none.
    RectTransform::Ensure(gameObject());
}

namespace {
void Fit(GameObject* o, FitMode mode, Axis axis) {
    // An unconstrained axis keeps whatever size it already has.
    if (mode == FitMode::Unconstrained) return;
    auto* rt = o->GetComponent<RectTransform>();
    if (!rt) return;
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(o, axis)
                                          : LayoutUtility::GetPreferredSize(o, axis);
    rt->SetSizeWithCurrentAnchors(axis, size);
}
}  // namespace

void ContentSizeFitter::SetLayoutHorizontal() {
    Fit(gameObject(), horizontalFit, Axis::Horizontal);
}
void ContentSizeFitter::SetLayoutVertical() {
    Fit(gameObject(), verticalFit, Axis::Vertical);
}

}  // namespace engine::ui
