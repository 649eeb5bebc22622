// The second visit of the change: the man turns, squats, and while a finger is held on him
// he presses out two pins one after the other, with a sound that swells while the finger
// presses. When both are out the script machine goes on to the walk (WalkSceneState); on
// leaving this state the character is a woman.
#pragma once
#include <cstdint>
#include <string>
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Asset.h"
#include "game/audio/SoundDefinition.h"
#include "game/audio/SoundInstance.h"
#include "game/characters/Character.h"
#include "game/core/ObjectFSMState.h"
#include "game/joints/Pin.h"
#include "game/scenes/CharacterListener.h"

namespace game {

class SexChangeStateShit : public ObjectFSMState {
    ENGINE_CLASS(SexChangeStateShit, ObjectFSMState)
public:
    // How long the first pin stays on its way out after it dropped before the second shows.
    static constexpr float kSecondPinDelay = 0.5f;
    // When the dropped pin is drawn in front of the figure.
    static constexpr float kFrontLayerDelay = 0.3f;
    static constexpr float kDropTorque = 10;

    engine::Ref<Character> character;
    // Seconds of pressing per pin.
    float shitTime = 3;
    // 0 … 1: the first pin comes out; 1 … 2: the second.
    float shitProgress = 0;
    bool finished = false;
    // The squat is done: pressing counts.
    bool started = false;
    // Their bodies start kinematic: the pins follow the progress until they drop.
    engine::Ref<Pin> pin1, pin2;
    // Where a pin starts and where it has fully come out.
    engine::Ref<engine::Transform> startTransform, endTransform;
    engine::AssetRef<SoundDefinition> sound;
    engine::Ref<SoundInstance> playingSound;

    static void Reflect(engine::Reflector<SexChangeStateShit>& r);
    void OnEnterState() override;
    void OnExitState() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnAnimationFinished(const std::string& anim);
    void UpdatePinPositions();
    // Places a pin's body on the way from startTransform to endTransform (t clamped to 0 … 1).
    void PlacePin(Pin& pin, float t) const;
    void DropPin(Pin& pin, float torque);
    // The pressing sound, while the instance still plays it (pooled instances are reused).
    SoundInstance* Sound() const;

    CharacterListener listener_;
    uint32_t soundPlayId_ = 0;
};

}  // namespace game
