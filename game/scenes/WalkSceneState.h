// The walk after the change: the woman stands up beside the two pins she pressed out; the
// player throws the pins and she walks after the one dropped last, turning and stopping on
// her own. Both pins thrown out of sight to opposite sides end the sub-scene at once; to
// one side, the first time the view moves one screen that way and inverts, the second time
// she walks off that way and, after a cut, arrives beside the pins lying on the ground,
// plugs them in and the sub-scene ends. Pins resting at the screen's edges get small kicks.
#pragma once
#include <string>
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "game/characters/Character.h"
#include "game/core/Direction.h"
#include "game/core/ObjectFSMState.h"
#include "game/joints/Pin.h"
#include "game/scenes/CharacterListener.h"

namespace game {

class WalkSceneState : public ObjectFSMState {
    ENGINE_CLASS(WalkSceneState, ObjectFSMState)
public:
    enum class State { FollowPin = 0, LeavingForCut = 1, DelayedCutInitiated = 2 };

    // Tuning of the kicks and of the pull on far pins, and the speed limit out of view.
    static constexpr float kKickInterval = 0.8f;
    static constexpr float kRestSpeed = 0.1f;
    static constexpr float kKickTorque = 50;
    static constexpr float kKickForce = 300;
    static constexpr float kFarPull = 10;
    static constexpr float kMaxOutOfViewSpeed = 7;
    static constexpr float kCutDelay = 1.2f;
    // Half the width of the band round the character within which a pin is neither side.
    static constexpr float kDeadZone = 0.4f;

    engine::Ref<Pin> pin1, pin2;
    engine::Ref<Character> character;
    // The two pins lying on the ground, shown where she arrives after the cut.
    engine::Ref<engine::GameObject> pinsOnGround;
    engine::Ref<Pin> lastDroppedPin;
    // World units, measured from the animations on entry.
    float minWalkDist = 0;
    float stopDist = 0;
    float walkLoopDist = 0;
    Direction delayedCutDirection = Direction::None;
    State state = State::FollowPin;
    // How often both pins have left the view to one side; kept across entries.
    int cutCount = 0;

    // Viewport x of a pin's body in the main camera (0 the left edge of the view, 1 the right).
    static float ViewportX(const Pin& pin);
    static bool IsVisibleInCamera(const Pin& pin);
    static bool IsRightOfCamera(const Pin& pin);
    static bool IsLeftOfCamera(const Pin& pin);

    void OnPinDropped(Pin* droppedPin);
    void OnAnimationFinished(const std::string& anim);
    void DelayedCut();

    static void Reflect(engine::Reflector<WalkSceneState>& r);
    void OnEnterState() override;
    void OnExitState() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FeedbackTap();
    void ClampPinSpeedIfOutOfView(Pin* pin);
    void OutOfSightRule();
    void AddForces(Pin* pin);
    void Finish();
    void Unsubscribe();

    CharacterListener listener_;
    engine::EventId pin1DropId_ = 0, pin2DropId_ = 0;
    engine::Ref<Pin> pin1Subscribed_, pin2Subscribed_;
};

}  // namespace game

ENGINE_ENUM_NAMES(game::WalkSceneState::State,
                  {game::WalkSceneState::State::FollowPin, "FollowPin"},
                  {game::WalkSceneState::State::LeavingForCut, "LeavingForCut"},
                  {game::WalkSceneState::State::DelayedCutInitiated, "DelayedCutInitiated"})
