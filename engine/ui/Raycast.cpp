/*
 * Finds the graphics under a screen point and orders them topmost first. CastInto turns the point
 * into a world position for each root canvas, tests the graphics that canvas has drawn, and sorts
 * the hits with Above. The RaycastAll overloads differ only in how they take the point and hand
 * back the list. TopmostInteractable starts from the first hit and climbs its parents to a widget
 * that can react.
 */
#include "engine/ui/Raycast.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {
namespace {

struct Ranked {
    RaycastResult hit;
    bool overlay;
    float cameraDepth;
    size_t canvasIndex;
};

// True when a lies over b.
bool Above(const Ranked& a, const Ranked& b) {
    // Each key decides only when those before it tie. An overlay canvas therefore covers a camera
    // canvas whatever their sorting layers and orders are.
    if (a.overlay != b.overlay) return a.overlay;
    if (!a.overlay && a.cameraDepth != b.cameraDepth) return a.cameraDepth > b.cameraDepth;
    if (a.hit.sortingLayer != b.hit.sortingLayer) return a.hit.sortingLayer > b.hit.sortingLayer;
    if (a.hit.sortingOrder != b.hit.sortingOrder) return a.hit.sortingOrder > b.hit.sortingOrder;
    // Canvases that tie: the one enabled later is drawn later.
    if (a.canvasIndex != b.canvasIndex) return a.canvasIndex > b.canvasIndex;
    // The comparison is strict because std::stable_sort needs false both ways for equal hits;
    // those keep the order in which they were found.
    return a.hit.depth > b.hit.depth;
}

void CastInto(Vec2 screen, std::vector<RaycastResult>& results) {
    results.clear();
    UISystem* ui = UISystem::find();
    if (!ui) return;
    std::vector<Ranked> ranked;
    std::vector<Canvas*> canvases = ui->rootCanvases();
    for (size_t ci = 0; ci < canvases.size(); ++ci) {
        Canvas* canvas = canvases[ci];
        Camera* cam = canvas->eventCamera();
        bool overlay = canvas->isOverlay();
        // Without a camera there is no way to turn the pixel into a point on this canvas, so it
        // takes no hits.
        if (!overlay && !cam) continue;
        Vec3 world;
        if (overlay) {
            world = {screen.x, screen.y, Canvas::kOverlayPlaneZ};
        } else {
            // A point outside the camera's view cannot hit its canvas; one exactly on the border
            // still counts.
            Rect view = cam->pixelRect();
            if (screen.x < view.x || screen.x > view.xMax() || screen.y < view.y ||
                screen.y > view.yMax())
                continue;
            // Outside ScreenSpaceCamera mode this is the difference in z: a camera at -10 and a
            // canvas at 5 give 15.
            float distance =
                canvas->renderMode == RenderMode::ScreenSpaceCamera
                    ? canvas->planeDistance
                    : canvas->transform()->position().z - cam->transform()->position().z;
            world = cam->ScreenToWorldPoint({screen.x, screen.y, distance});
        }
        for (const Ref<Graphic>& ref : canvas->drawnGraphics()) {
            Graphic* g = ref.get();
            if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
            // Uses the matrix of the last pass, not the current Transform, so the test agrees with
            // what was on screen.
            Vec3 local = g->worldToLocalAtLastPass().MultiplyPoint(world);
            if (!g->HitTest({local.x, local.y})) continue;
            Ranked r;
            r.hit.gameObject = g->gameObject();
            r.hit.graphic = g;
            r.hit.canvas = canvas;
            r.hit.camera = cam;
            r.hit.screenPosition = screen;
            r.hit.worldPosition = world;
            r.hit.depth = g->depth();
            r.hit.sortingLayer = g->sortingLayerIndex();
            r.hit.sortingOrder = canvas->sortingOrder;
            r.overlay = overlay;
            // Only an overlay can get here without a camera, and Above does not compare this key
            // for overlays.
            r.cameraDepth = cam ? cam->depth : 0;
            r.canvasIndex = ci;
            ranked.push_back(std::move(r));
        }
    }
    std::stable_sort(ranked.begin(), ranked.end(), Above);
    results.reserve(ranked.size());
    for (auto& r : ranked) results.push_back(std::move(r.hit));
}

}  // namespace

std::vector<RaycastResult> RaycastAll(Vec2 screenPoint) {
    std::vector<RaycastResult> out;
    CastInto(screenPoint, out);
    return out;
}

void RaycastAll(const PointerEventData& pointer, std::vector<RaycastResult>& results) {
    CastInto(pointer.position, results);
}

void RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& results) {
    CastInto(screenPoint, results);
}

// Does not ask IsInteractable, so a caller that wants to press the result must check that itself.
Selectable* FindSelectableInParents(GameObject* object) {
    return object ? object->GetComponentInParent<Selectable>() : nullptr;
}

// Only the first hit counts: when neither it nor its parents hold an interactable widget the
// answer is null, even if a button lies underneath. A widget that is not interactable does not
// stop the climb.
Selectable* TopmostInteractable(Vec2 screenPoint) {
    std::vector<RaycastResult> hits = RaycastAll(screenPoint);
    if (hits.empty()) return nullptr;
    for (GameObject* o = hits.front().gameObject.get(); o; o = o->parent())
        for (Selectable* s : o->GetComponents<Selectable>())
            if (s->IsInteractable()) return s;
    return nullptr;
}

}  // namespace engine::ui
