// Legs of a half-drawn puppet: the upper body hangs limp, the legs are a small sprite
// animation that takes a step when the puppet is pulled hard enough to one side, within a
// fixed range of steps. The legs start `startStepOffset` steps along their walk; the puppet
// is moved there on creation so that its recorded poses hold the spawn posture.
#pragma once
#include <string>
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/Direction.h"

namespace engine {
class HingeJoint2D;
}

namespace game {

class PhysicalPuppet;
class SpriteAnimationPlayer;

class PuppetLegs : public engine::Component {
    ENGINE_CLASS(PuppetLegs, engine::Component)
public:
    // Found on creation.
    engine::Ref<PhysicalPuppet> puppet;  // among the ancestors
    engine::Ref<SpriteAnimationPlayer> animationPlayer;  // on this object
    // Designer-set: the step animations' names without "anim-".
    std::string leftAnimName;
    std::string rightAnimName;
    // The joint whose load decides the steps.
    engine::Ref<engine::HingeJoint2D> forceHinge;
    // +1 or -1: scales the step range and the start offset.
    Direction walkDir = Direction::Right;

    double animFinishTime = 0;
    int currentStep = 0;

    // Shared by every pair of legs; a scene script may set them before the legs are created.
    static inline int startStepOffset = 10;
    static inline int minStepOffset = 15;
    static inline int maxStepOffset = 0;
    static void ResetToDefaults();

    // The pull (the x of the hinge's reaction, for a time step of 0.1 s) must be above this.
    static constexpr float kStepForce = 200;
    static constexpr float kForceTimeStep = 0.1f;

    static void Reflect(engine::Reflector<PuppetLegs>& r);

    bool minReached();
    bool maxReached();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool StepPlaying();
    int dir() const { return walkDir == Direction::Left ? -1 : 1; }
    engine::EventId finishedId_ = 0;
};

}  // namespace game
