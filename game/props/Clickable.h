// A button in the 2D world: an area that a press starts on and ends on, optionally a toggle
// switch, optionally mounted on a plug, in which case it works only while the plug sits in a
// socket. It raises designer events on press, down, release and toggle, and plays a sound
// when its state rises or falls (0 off, 1 switched on, 2 held down).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/data/Asset.h"
#include "engine/data/DesignerEvent.h"
#include "engine/physics/Collider2D.h"
#include "game/audio/SoundDefinition.h"
#include "game/input/PointerManager.h"
#include "game/input/TouchReference.h"

namespace game {

class InputManager;
class Plug;

class Clickable : public engine::Component, public PointerManager::IMouseOverSource {
    ENGINE_CLASS(Clickable, engine::Component)
public:
    // The area that counts as the button.
    engine::Ref<engine::Collider2D> interactionArea;
    // A completed click: the press started on the area and ended on it.
    engine::DesignerEvent<> onPress;
    // The button became held down, and stopped being held down.
    engine::DesignerEvent<> onDown;
    engine::DesignerEvent<> onRelease;
    // toggleOn changed.
    engine::DesignerEvent<> onToggle;
    // Each click flips toggleOn.
    bool isToggleSwitch = false;
    // Played when the button state rises, and when it falls.
    engine::AssetRef<SoundDefinition> downSound;
    engine::AssetRef<SoundDefinition> upSound;
    // The button state at the latest sound check: 0 off, 1 toggled on, 2 down.
    int lastState = 0;

    // Run-time: a pointer is over the area this frame; a press began on it and has not
    // ended; the button is held (pressed on it, a pointer over it); the plug it is mounted on.
    bool isHit = false;
    bool wasPressStarted = false;
    bool isDown = false;
    engine::Ref<Plug> plug;

    bool toggleOn() const { return toggleOn_; }
    // Data calls it as "SetToggleOn".
    void SetToggleOn(bool value);

    // What the pointer state asks: over the area, and never the grabbing kind of pointer.
    bool IsMouseOver() override { return isHit; }
    bool IsGrabPointer() override { return false; }

    // A screen point (pixels from the bottom-left) is over the area: the main camera's ray
    // through it meets a collider at a point inside interactionArea.
    bool IsHitAt(engine::Vec2 screenPoint) const;
    // 2 while held, else 1 while switched on, else 0.
    int buttonState() const { return isDown ? 2 : toggleOn_ ? 1 : 0; }

    static void Reflect(engine::Reflector<Clickable>& r);
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnStartTouch(const TouchReferencePtr& touch);
    void OnEndTouch(const TouchReferencePtr& touch);
    void SetIsDown(bool value);
    void SoundCheck();
    // Back to nothing pressed, nothing over it, switched off.
    void ResetState();
    void Unsubscribe();

    bool toggleOn_ = false;
    engine::Ref<InputManager> input_;
    engine::EventId startId_ = 0, endId_ = 0;
    bool reportedNoArea_ = false;
};

}  // namespace game
