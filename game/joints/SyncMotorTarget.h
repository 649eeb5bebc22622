// Drives the four slider motors of the couple's cable scene: two horizontal ones that move
// the partners toward each other (mirrored, right = 1 − left) and two vertical ones that
// lift them. Animation events of the couple and of both partners switch its state; in the
// first state the horizontal pair follows whichever partner is ahead, and holding the cable
// lifts both while letting go lowers them.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldTraits.h"
#include "game/joints/SliderMotorTarget.h"

namespace game {

class SpriteAnimationControllerBase;

class SyncMotorTarget : public engine::Component {
    ENGINE_CLASS(SyncMotorTarget, engine::Component)
public:
    enum class State {
        None = 0,
        Start = 1,
        Pull = 2,
        Connect = 3,
        Disconnect = 4,
        Disconnected = 5
    };

    engine::Ref<SliderMotorTarget> targetLeft, targetRight;
    engine::Ref<SliderMotorTarget> motorVLeft, motorVRight;
    // Lead added to the horizontal target while a cable is held.
    float offset = 0.002f;
    // The smoothed horizontal target.
    float maxWithoutOffset = 0;
    engine::Ref<SpriteAnimationControllerBase> coupleAnim, leftAnim, rightAnim;
    State initState = State::None;
    State state = State::Start;
    bool lastCableClicked = false;

    // Some tracked touch holds a part of a cable (a body with a Cable on it or above it).
    static bool IsCableHeld();
    // "connect", "pull", "disconnect" and "disconnected" switch the state; other names
    // change nothing.
    void OnAnimationEvent(const std::string& name);

    static void Reflect(engine::Reflector<SyncMotorTarget>& r);
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void ApplyState(State s);
    void SetHorizontalMotors(float motorSpeed, float motorForce);
    void AnimateVertical(float to);

    struct Subscription {
        engine::Ref<SpriteAnimationControllerBase> controller;
        engine::EventId id = 0;
    };
    std::vector<Subscription> subscriptions_;
};

}  // namespace game

ENGINE_ENUM_NAMES(game::SyncMotorTarget::State, {game::SyncMotorTarget::State::None, "None"},
                  {game::SyncMotorTarget::State::Start, "Start"},
                  {game::SyncMotorTarget::State::Pull, "Pull"},
                  {game::SyncMotorTarget::State::Connect, "Connect"},
                  {game::SyncMotorTarget::State::Disconnect, "Disconnect"},
                  {game::SyncMotorTarget::State::Disconnected, "Disconnected"})
