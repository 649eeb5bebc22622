// The light switch sub-scene: a limp hand comes in and is plugged into a socket; plugged, it
// blends back into its drawing, which turns into a finger puppet by the switch. Each press of
// the switch toggles the light; while the finger is out a press also makes it stiff or limp,
// and the second such press ends the story's last scene by "endtitle" and raises the
// progress. The designer events of the socket and the switch call the public operations.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/characters/InteractiveObject.h"
#include "game/core/ObjectFSMStateOf.h"
#include "game/props/Plug.h"

namespace game {

class FingerPuppet;

class HandSchalterState : public ObjectFSMStateOf<InteractiveObject> {
    ENGINE_CLASS(HandSchalterState, ObjectFSMStateOf<InteractiveObject>)
public:
    static constexpr const char* kFingerPuppetAnim = "anim-finger-puppet";
    // The press with the finger out that ends the sub-scene.
    static constexpr int kLastPress = 2;

    // Designer-set.
    engine::Ref<InteractiveObject> hand;
    engine::Ref<InteractiveObject> finger;
    engine::Ref<Plug> socket;
    // Shown at the very end.
    engine::Ref<engine::GameObject> canvas;

    // Set from outside: the next press is the last.
    bool end = false;
    bool handEntered = false;
    // Presses while the finger puppet is out; never reset.
    int count = 0;
    bool buttonOn = true;

    // The socket's plug event: the plugged hand's puppet returns to its drawing.
    void OnPlug();
    // Once: the hand comes in (as a puppet), grabs and opens.
    void EnterHand();
    // The switch's press.
    void OnPressButton();
    // Data calls it as "SetEnd".
    void SetEnd(bool value) { end = value; }

    static void Reflect(engine::Reflector<HandSchalterState>& r);
    void OnEnterState() override;
    void OnExitState() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnPuppetClear();
    void Unsubscribe();
    bool fingerOut() const;
    FingerPuppet* ActiveFingerPuppet() const;

    engine::Ref<SpriteAnimationControllerQueued> handController_;
    engine::EventId templateEndId_ = 0;
};

}  // namespace game
