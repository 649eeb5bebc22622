// The user interface's part in the frame. In the input phase it sends this frame's pointer
// events (EventSystem). After LateUpdate it lays every root canvas out (placement on the
// screen, layout groups and fitters, RectTransforms into Transforms) and gives each drawn
// widget its canvas, its drawing order and its fades; the render system then draws the
// widgets with the cameras, overlay canvases through an overlay camera of its own.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class Canvas;

class UISystem final : public System {
public:
    // Puts the input system ahead of it in the frame, so pointer events read this
    // frame's input.
    UISystem();
    ~UISystem() override;

    // The running engine's UI system, added on first use; find() never adds it.
    static UISystem& current();
    static UISystem* find();

    void Add(Canvas* canvas);
    void Remove(Canvas* canvas);
    // Enabled root canvases, in the order they were enabled.
    std::vector<Canvas*> rootCanvases() const;

    // The layout and drawing-order pass (the frame runs it after LateUpdate).
    void UpdateCanvases();
    // Counts passes: widgets drawn only when the last pass reached them.
    uint64_t passNumber() const { return pass_; }

    EventSystem& eventSystem() { return events_; }
    // The camera that draws overlay canvases; null while there are none.
    Camera* overlayCamera() const;

    void OnInput() override;
    void OnAfterLateUpdate() override;

    // The overlay camera sits this far in front of the overlay plane, after every other
    // camera in depth.
    static constexpr float kOverlayCameraDistance = 10;
    static constexpr float kOverlayCameraDepth = 1e6f;

private:
    void UpdateOverlayCamera(bool needed);

    std::vector<Canvas*> canvases_;
    EventSystem events_;
    Ref<Camera> overlayCamera_;
    uint64_t pass_ = 0;
    double lastPassTime_ = -1;
    // A canvas came that no pass has laid out yet: its first pointer events must not see
    // its widgets where they were made, before layout.
    bool layoutPending_ = false;
};

}  // namespace engine::ui
