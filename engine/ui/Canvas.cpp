/*
 * Registers enabled canvases with the UISystem and turns a screen area into the size, position,
 * rotation and scale of a canvas's RectTransform. Camera choice underlies the rest: drawingCamera
 * answers only in ScreenSpaceCamera mode, eventCamera adds world canvases, and pixelRect,
 * pixelScale and isOverlay build on them. UpdatePlacement lets an enabled CanvasScaler write
 * scaleFactor first, since the size and scale it then sets both depend on it. World-space canvases
 * only have their driven size cleared.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/ProjectSettings.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

ENGINE_REGISTER(Canvas)

void Canvas::Reflect(Reflector<Canvas>& r) {
    r.Field("renderMode", &Canvas::renderMode)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit)
        .Field("sortingLayerName", &Canvas::sortingLayerName, KnownSortingLayer())
        .Field("sortingOrder", &Canvas::sortingOrder);
}

void Canvas::Awake() {
    RectTransform::Ensure(gameObject());
}

void Canvas::OnEnable() {
    UISystem::current().Add(this);
}

void Canvas::OnDisable() {
    // No UISystem may be left at this point, so the lookup is tested, where OnEnable takes one for
    // granted.
    if (UISystem* ui = UISystem::find()) ui->Remove(this);
    if (auto* rt = GetComponent<RectTransform>()) rt->ClearDrivenRect();
}

bool Canvas::isRootCanvas() const {
    for (GameObject* p = gameObject()->parent(); p; p = p->parent())
        for (Canvas* c : p->GetComponents<Canvas>())
            if (c->isActiveAndEnabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    // Each enabled canvas found higher up replaces the last, so the outermost wins; with none
    // above, the result is this canvas, never null.
    for (GameObject* p = gameObject()->parent(); p; p = p->parent())
        for (Canvas* c : p->GetComponents<Canvas>())
            if (c->isActiveAndEnabled()) root = c;
    return const_cast<Canvas*>(root);
}

Camera* Canvas::drawingCamera() const {
    if (renderMode != RenderMode::ScreenSpaceCamera) return nullptr;
    Camera* cam = worldCamera.get();
    return cam && cam->isActiveAndEnabled() ? cam : nullptr;
}

bool Canvas::isOverlay() const {
    return renderMode == RenderMode::ScreenSpaceOverlay ||
           (renderMode == RenderMode::ScreenSpaceCamera && !drawingCamera());
}

Camera* Canvas::eventCamera() const {
    switch (renderMode) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            return drawingCamera();
        case RenderMode::WorldSpace: {
            Camera* cam = worldCamera.get();
            return cam && cam->isActiveAndEnabled() ? cam : Camera::main();
        }
    }
    return nullptr;
}

Rect Canvas::pixelRect() const {
    if (Camera* cam = eventCamera()) return cam->pixelRect();
    PixelSize screen = RenderSystem::current().targetSize();
    return {0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

float Canvas::pixelScale() const {
    if (renderMode == RenderMode::WorldSpace) {
        Camera* cam = eventCamera();
        if (!cam || cam->orthographicSize <= 0) return 1;
        // orthographicSize is half the view's height: 1080 pixels at size 5 make 108 per world
        // unit, and a scale of 0.01 brings that to 1.08 per canvas unit.
        float pixelsPerUnit = static_cast<float>(cam->pixelHeight()) / (2 * cam->orthographicSize);
        return std::max(1e-3f, pixelsPerUnit * transform()->lossyScale().y);
    }
    return std::max(1e-3f, scaleFactor);
}

namespace {
void SetWorldPlacement(Transform* t, Vec3 position, float rotation, float uniformScale) {
    Vec3 scale{uniformScale, uniformScale, 1};
    if (Transform* p = t->parent()) {
        Vec3 ps = p->lossyScale();
        // Dividing by the parent's scale cancels it: a wanted 1 under a parent of 2 becomes 0.5
        // locally. A zero axis is left undivided.
        scale = {ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y, 1};
    }
    if (t->localScale() != scale) t->SetLocalScale(scale);
    if (t->rotation() != rotation) t->SetRotation(rotation);
    // The tolerance grows with distance from the origin, where floats get coarser: at
    // kOverlayPlaneZ it is about 0.1, so smaller shifts are not written.
    if (Vec3::Distance(t->position(), position) > 1e-6f * (1 + position.magnitude()))
        t->SetPosition(position);
}
}  // namespace

void Canvas::UpdatePlacement() {
    RectTransform* rt = RectTransform::Ensure(gameObject());
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled())
        scaler->Apply(*this);
    if (renderMode == RenderMode::WorldSpace) {
        rt->ClearDrivenRect();
        return;
    }
    float s = std::max(1e-4f, scaleFactor);
    Rect pixels = pixelRect();
    // 1920 by 1080 pixels at factor 2 become 960 by 540 units; the floor on s keeps the division
    // from hitting zero.
    rt->SetDrivenRect(pixels.size() / s);
    Vec2 pivotPixel{pixels.x + pixels.width * rt->pivot.x, pixels.y + pixels.height * rt->pivot.y};
    if (Camera* cam = drawingCamera()) {
        // World units per pixel: size 5 over 1080 pixels gives about 0.0093, which times s is the
        // world size of one canvas unit.
        float worldPerPixel = pixels.height > 0 ? 2 * cam->orthographicSize / pixels.height : 1;
        SetWorldPlacement(transform(),
                          cam->ScreenToWorldPoint({pivotPixel.x, pivotPixel.y, planeDistance}),
                          cam->transform()->rotation(), s * worldPerPixel);
    } else {
        SetWorldPlacement(transform(), {pivotPixel.x, pivotPixel.y, kOverlayPlaneZ}, 0, s);
    }
}

void Canvas::ForceUpdateCanvases() {
    UISystem::current().UpdateCanvases();
}

}  // namespace engine::ui
