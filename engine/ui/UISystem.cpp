/*
 * Runs the interface's two steps of a frame: pointer events in the input phase, then layout and
 * drawing order after LateUpdate. Canvases join and leave through Add() and Remove(); a pass
 * visits the enabled root canvases, lays each out, numbers its graphics and hands it the new list.
 * The pass also notes whether an overlay canvas was among them, which decides if the overlay
 * camera is made, switched on or switched off.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentKinds.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutUtility.h"

namespace engine::ui {
namespace {

// Walks the tree depth first, a parent before its children, and uses the count so far as the
// depth: a panel gets 0, the label inside it 1 and the panel's next sibling 2. An inactive child
// is skipped with all that lies below it.
void PrepareGraphics(GameObject* o, Canvas& root, std::vector<Ref<Graphic>>& drawn, float dt,
                     uint64_t pass) {
    for (auto& c : o->components())
        if ((KindsOf(c.get()) & kGraphicKind) && c->isActiveAndEnabled()) {
            auto* g = static_cast<Graphic*>(c.get());
            g->PrepareForCanvas(root, static_cast<int>(drawn.size()), dt, pass);
            drawn.emplace_back(g);
        }
    for (auto& child : o->children())
        if (child->activeSelf()) PrepareGraphics(child.get(), root, drawn, dt, pass);
}

}  // namespace

UISystem::UISystem() {
    InputSystem::current();
}
UISystem::~UISystem() = default;

UISystem& UISystem::current() {
    return Runtime::current().GetOrAddSystem<UISystem>();
}

UISystem* UISystem::find() {
    Runtime* rt = Runtime::currentOrNull();
    return rt ? rt->GetSystem<UISystem>() : nullptr;
}

void UISystem::Add(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
        canvases_.push_back(canvas);
    layoutPending_ = true;
}

// The list holds plain pointers that rootCanvases() follows, so a canvas must be removed before it
// is destroyed.
void UISystem::Remove(Canvas* canvas) {
    std::erase(canvases_, canvas);
}

std::vector<Canvas*> UISystem::rootCanvases() const {
    std::vector<Canvas*> out;
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    return out;
}

Camera* UISystem::overlayCamera() const {
    Camera* cam = overlayCamera_.get();
    return cam && cam->isActiveAndEnabled() ? cam : nullptr;
}

void UISystem::OnInput() {
    if (layoutPending_) UpdateCanvases();
    events_.Process();
}

void UISystem::OnAfterLateUpdate() {
    UpdateCanvases();
}

void UISystem::UpdateCanvases() {
    ++pass_;
    // Cleared before the loop, so a canvas added during the pass is still laid out before the next
    // pointer events. The loop runs over a copy of the list and is not disturbed by it.
    layoutPending_ = false;
    double now = Time::realtimeSinceStartup();
    // The first pass has no earlier time and gets 0. A second pass in one frame gets just the time
    // since the first, so fades do not advance twice.
    float dt = lastPassTime_ < 0 ? 0 : static_cast<float>(now - lastPassTime_);
    lastPassTime_ = now;
    bool overlay = false;
    for (Canvas* canvas : rootCanvases()) {
        canvas->UpdatePlacement();
        // Layout must finish before the graphics are prepared: a label makes its bitmap for the
        // size its rectangle has at that moment.
        LayoutUtility::Rebuild(canvas->gameObject());
        std::vector<Ref<Graphic>> drawn;
        drawn.reserve(canvas->drawnGraphics().size());
        PrepareGraphics(canvas->gameObject(), *canvas, drawn, dt, pass_);
        canvas->SetDrawnGraphics(std::move(drawn));
        overlay = overlay || canvas->isOverlay();
    }
    UpdateOverlayCamera(overlay);
}

void UISystem::UpdateOverlayCamera(bool needed) {
    Camera* cam = overlayCamera_.get();
    if (!needed) {
        // Switched off but kept for later use; overlayCamera() returns null meanwhile.
        if (cam && cam->gameObject()->activeSelf()) cam->gameObject()->SetActive(false);
        return;
    }
    if (!cam) {
        GameObject* go = GameObject::Create("UI Overlay Camera");
        SceneManager::PersistAcrossScenes(go);
        cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::Nothing;
        cam->depth = kOverlayCameraDepth;
        cam->honoursInvert = false;
        cam->isEngineCamera = true;
        cam->nearClipPlane = 0.1f;
        // Twice the distance puts the overlay plane midway in depth, at 10 of 20.
        cam->farClipPlane = 2 * kOverlayCameraDistance;
        overlayCamera_ = cam;
    }
    if (!cam->gameObject()->activeSelf()) cam->gameObject()->SetActive(true);
    PixelSize screen = RenderSystem::current().targetSize();
    float w = static_cast<float>(std::max(1, screen.width)),
          h = static_cast<float>(std::max(1, screen.height));
    // Makes one world unit one pixel, with the origin at a corner of the screen: for 1920 x 1080
    // the half height is 540 and the camera sits at (960, 540).
    cam->orthographicSize = h / 2;
    Vec3 at{w / 2, h / 2, Canvas::kOverlayPlaneZ - kOverlayCameraDistance};
    if (cam->transform()->position() != at) cam->transform()->SetPosition(at);
}

}  // namespace engine::ui
