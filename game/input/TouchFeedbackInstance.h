// The swarm of particles under one finger: the particles are pulled toward a turning,
// pulsing ring around the touch and lag behind it like springs, grow when the finger is
// over something it can act on, and drift off and shrink away when the finger lifts, after
// which the instance removes itself. It simulates the particles itself on real time (so it
// works in the paused menus) and only hands them to its particle system for drawing, in the
// space of the feedback camera. Lengths are feedback-camera world units, times real seconds.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/render/ParticleSystem.h"
#include "game/input/TouchReference.h"

namespace game {

class FeedbackCam;

class TouchFeedbackInstance : public engine::Component {
    ENGINE_CLASS(TouchFeedbackInstance, engine::Component)
public:
    // The particle size of a finger over nothing it can act on, as a share of the full size
    // it grows to over something: sizeMultiplier runs between the two, so every finger on
    // the glass is marked (at 0 it would show nothing at all).
    static constexpr float kIdleSize = 0.6f;

    int maxParticles = 10;
    // Base radius of the ring.
    float radius = 0.2f;
    // The pulse added to the radius swings between these.
    float pulseMin = 0.8f;
    float pulseMax = 1.2f;
    float pulsePeriod = 0.8f;
    // Degrees per second.
    float rotationSpeed = 360;
    float startRadiusMultiplier = 1.5f;
    float endRadiusMultiplier = 1.5f;
    float interactionRadiusMultiplier = 2;
    float interactionPulseSpeedMultiplier = 2;
    float targetForceMultiplier = 100;
    // Pull factors for targets behind and ahead of the finger's motion.
    float minForceMultiplier = 0.5f;
    float maxForceMultiplier = 1.5f;
    // Each particle's pull is 1 ± this.
    float forceRandomness = 0.2f;
    // Exponential damping rate of particle velocity per second.
    float drag = 1;
    // Sizes at the two reference speeds.
    float particleMinSize = 0.2f;
    float particleMaxSize = 0.1f;
    float particleMinSizeSpeed = 10;
    float particleMaxSizeSpeed = 1;
    // The fade after the touch ends; also the time of the grow and shrink.
    float endFadeoutTime = 0.2f;
    // Exponential damping rate of the swarm's drift after the touch ended.
    float endVelocityDamping = 1;

    TouchReferencePtr touchRef;
    engine::Ref<FeedbackCam> targetCamera;
    engine::Ref<engine::ParticleSystem> particleSystem;
    int particleCount = 0;
    std::vector<engine::Particle> particles;
    // The swarm centre's velocity.
    engine::Vec3 velocity;
    float sizeMultiplier = 0;
    bool wasInteracting = false;
    float endLerp = 0;
    bool endStarted = false;
    float angleOffset = 0;

    static void Reflect(engine::Reflector<TouchFeedbackInstance>& r);

    // Ended over something it could act on, or the finger is over something now.
    bool IsInteracting() const;
    // Where particle i of n is drawn to, with radius factor r and pulse speed factor s.
    engine::Vec3 TargetOf(int i, int n, float r, float s) const;
    void UpdateParticles(float dt);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    // The touch's place in the feedback camera's world, at depth 0; none without either.
    std::optional<engine::Vec3> TouchPoint() const;
    engine::Routine End();
    uint32_t NextSeed();
    uint64_t seedState_ = 0;
};

}  // namespace game
