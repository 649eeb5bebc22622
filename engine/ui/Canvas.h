// The root of a user interface: where its widgets are drawn (over everything, by a camera,
// or in the world), how big a canvas unit is on screen (scaleFactor), and its place among
// other canvases (sorting layer and order). A root canvas sizes and places its own
// RectTransform to cover the screen or its camera's viewport; its children lay out in it.
#pragma once
#include <string>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldTraits.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class RectTransform;
class Graphic;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas final : public Component {
    ENGINE_CLASS(Canvas, Component)
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // ScreenSpaceCamera: the camera that draws it (none: drawn as an overlay).
    // WorldSpace: the camera pointer events are cast through (none: the main camera).
    Ref<Camera> worldCamera;
    // ScreenSpaceCamera: how far in front of the camera the canvas plane lies.
    float planeDistance = 100;
    // Screen pixels per canvas unit.
    float scaleFactor = 1;
    // Sprite pixels per canvas unit at scale factor 1 (an Image's natural size).
    float referencePixelsPerUnit = 100;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    static void Reflect(Reflector<Canvas>& r);

    // Where overlay canvases lie in the world: far behind every camera of the scene, so
    // only the user interface's own overlay camera sees them.
    static constexpr float kOverlayPlaneZ = -100000;

    // A canvas inside another canvas only groups widgets; the outermost one decides.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The camera that draws this canvas; null for overlays (and camera canvases without
    // an enabled camera, which draw as overlays).
    Camera* drawingCamera() const;
    bool isOverlay() const;
    // The camera a screen point goes through to reach the canvas; null for overlays.
    Camera* eventCamera() const;
    // The screen pixels the canvas covers (its camera's viewport, or the whole screen).
    Rect pixelRect() const;
    // How many screen pixels one canvas unit covers: labels rasterise at this size.
    float pixelScale() const;

    // Sizes and places a root canvas's RectTransform for this frame's screen.
    void UpdatePlacement();

    // Lays out and prepares every canvas now (the frame does so after LateUpdate).
    static void ForceUpdateCanvases();

    // The graphics of a root canvas in drawing order, as the last canvas pass found them.
    const std::vector<Ref<Graphic>>& drawnGraphics() const { return drawn_; }
    void SetDrawnGraphics(std::vector<Ref<Graphic>> graphics) { drawn_ = std::move(graphics); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Ref<Graphic>> drawn_;
};

}  // namespace engine::ui

ENGINE_ENUM_NAMES(engine::ui::RenderMode,
                  {engine::ui::RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
                  {engine::ui::RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"},
                  {engine::ui::RenderMode::WorldSpace, "WorldSpace"})
