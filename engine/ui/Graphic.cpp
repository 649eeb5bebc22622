/*
 * Holds the canvas, sorting and tint state behind a drawn widget. Each canvas pass calls
 * PrepareForCanvas, which stamps the widget with the pass number, derives its sorting and advances
 * its fade, so a fade stands still while no pass reaches the widget. The stamp later tells whether
 * that state and the cached inverse matrix are current.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentKinds.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

void Graphic::Reflect(Reflector<Graphic>& r) {
    r.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::rectTransform() const {
    return RectTransformOf(gameObject());
}

void Graphic::Awake() {
    RectTransform::Ensure(gameObject());
}

void Graphic::OnEnable() {
    Renderer::OnEnable();
    UISystem::current();  // widgets need the canvas pass even before a canvas is enabled
}

void Graphic::OnDisable() {
    Renderer::OnDisable();
}

void Graphic::CrossFadeColor(Color target, float duration, bool useAlpha) {
    // Keeps the alpha reached so far, even midway through an alpha fade.
    if (!useAlpha) target.a = tint_.a;
    fadeFrom_ = tint_;
    fadeTo_ = target;
    fadeTime_ = 0;
    fadeDuration_ = duration;
    // PrepareForCanvas skips a fade without duration, so the tint must be set here.
    if (duration <= 0) tint_ = target;
}

void Graphic::CrossFadeAlpha(float alpha, float duration) {
    // During a fade its end colour is the base, so the new alpha doesn't freeze the colour midway.
    Color target = fadeDuration_ > fadeTime_ ? fadeTo_ : tint_;
    target.a = alpha;
    CrossFadeColor(target, duration, true);
}

bool Graphic::HitTest(Vec2 localPoint) const {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    Rect r = rt->rect();
    // Both edges inside: a point on a widget's border still hits it.
    return localPoint.x >= r.x && localPoint.x <= r.xMax() && localPoint.y >= r.y &&
           localPoint.y <= r.yMax();
}

const Matrix4& Graphic::worldToLocalAtLastPass() const {
    // Before the first pass the matrix is rebuilt on every call.
    if (inversePass_ != pass_ || pass_ == 0) {
        inversePass_ = pass_;
        worldToLocal_ = transform()->worldToLocalMatrix();
    }
    return worldToLocal_;
}

int Graphic::DrawOrder(int canvasOrder, int depth) {
    // Each canvas order spans 32768 slots: order 2, depth 5 gives 65541.
    return canvasOrder * kMaxWidgetsPerCanvas + std::clamp(depth, 0, kMaxWidgetsPerCanvas - 1);
}

void Graphic::PrepareForCanvas(Canvas& root, int depth, float unscaledDelta, uint64_t pass) {
    canvas_ = &root;
    depth_ = depth;
    pass_ = pass;
    if (sortingLayerName != root.sortingLayerName) sortingLayerName = root.sortingLayerName;
    sortingOrder = DrawOrder(root.sortingOrder, depth);
    if (fadeTime_ < fadeDuration_) {
        // Capped at the duration, so the last step lands exactly on the target.
        fadeTime_ = std::min(fadeDuration_, fadeTime_ + unscaledDelta);
        tint_ = Color::Lerp(fadeFrom_, fadeTo_, fadeTime_ / fadeDuration_);
    }
}

bool Graphic::laidOut() const {
    UISystem* ui = UISystem::find();
    return ui && pass_ != 0 && pass_ == ui->passNumber() && canvas_;
}

}  // namespace engine::ui
