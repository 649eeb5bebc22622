// The opening sub-scene's script: a figure runs to and fro. A tap on it turns it (the fourth
// sends it off), a tap or swipe behind it turns it and sends it off, one in front of it makes
// the view fall behind until it has run out ahead. Each time it has left the screen it runs
// back in from the far side, smashes into a wall and lies; taps make it twitch, a swipe up,
// a tap above it or the eleventh tap get it up, and a tap or swipe beside it sets it running.
// The second smash opens a door and a second figure comes out and runs; when a figure leaves
// the screen for the third time the sub-scene ends.
#pragma once
#include <functional>
#include <string>
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/characters/Character.h"
#include "game/core/ObjectFSMState.h"

namespace game {

class InputManager;

class RunIntroState : public ObjectFSMState {
    ENGINE_CLASS(RunIntroState, ObjectFSMState)
public:
    // Taps on the lying figure that make it get up; tap-turns of which the last sends it off.
    static constexpr int maxStupsCount = 10;
    static constexpr int maxTurnCount = 4;
    static constexpr float kShakeStrength = 0.8f;
    static constexpr float kPixelsPerUnit = 80;
    static constexpr float kMinMoveSpeed = 20;
    static constexpr float kMoveSpeedStep = 5;
    static constexpr float kReentryDelay = 1;

    engine::Ref<Character> activeCharacter;
    engine::Ref<Character> runCharacter;
    engine::Ref<Character> doorCharacter;
    bool waitForTurn = false;
    bool waitForLeaveSceen = false;
    bool waitForWalk = false;
    bool moveOffset = false;
    float moveSpeed = 0;
    int walkLeaveCount = 0;
    int stupsCount = 0;
    int turnCount = 0;
    bool isTurning = false;

    // The scenery of the smash, placed where the figure will lie at every re-entry and
    // mirrored to the way it runs: the wall ahead of it and the door on its steps (drawn for a
    // figure that runs left). Hidden until the first re-entry. The door shows doorClosed
    // until the second smash opens it (doorOpen).
    engine::Ref<engine::Transform> scenery;
    engine::Ref<engine::GameObject> doorClosed;
    engine::Ref<engine::GameObject> doorOpen;

    static void Reflect(engine::Reflector<RunIntroState>& r);
    void OnEnterState() override;
    void OnExitState() override;
    void Update() override;
    void OnDestroy() override;

    // The animation events of both figures.
    void OnAnimationEvent(const std::string& eventName);
    void HandleOnLateFrameTick();

private:
    void UpdateRunning(InputManager& input, const engine::Rect& rect);
    void UpdateLeaving();
    void UpdateLying(InputManager& input, const engine::Rect& rect);
    void UpdateStanding(InputManager& input, const engine::Rect& rect);
    void ReEnter();
    void OpenDoor();
    void Unsubscribe();
    // A completion that does nothing once this state is gone (the figures may outlive it).
    template <class F>
    std::function<void()> Guard(F action) {
        engine::Ref<RunIntroState> self = this;
        return [self, action] {
            if (self) action();
        };
    }

    engine::EventId runEventId_ = 0, doorEventId_ = 0, lateTickId_ = 0;
    engine::Ref<Character> runSubscribed_, doorSubscribed_;
};

}  // namespace game
