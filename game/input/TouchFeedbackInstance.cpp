/*
 * Runs one touch's swarm from Start to self-removal. Start attaches the object to the feedback
 * camera and places it under the touch; each LateUpdate then eases the size, turns the ring and
 * calls UpdateParticles, which moves the centre, pulls the particles toward their TargetOf points
 * and hands them to the particle system. Once the touch reports ended, LateUpdate starts End,
 * which sets endStarted: from then on UpdateParticles lets the centre coast on velocity instead of
 * reading the touch. touchRef and targetCamera must be set before Start, as it already uses both.
 */
#include "game/input/TouchFeedbackInstance.h"

#include <algorithm>
#include <cmath>
#include <span>
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/camera/FeedbackCam.h"
#include "game/core/Game.h"
#include "game/input/PointerManager.h"

namespace game {

namespace {
// Each instance draws its particles' seeds from a sequence of its own, so touches never
// shift the game's random numbers (replays stay valid).
uint64_t swarmsMade = 0;

// The angle in degrees between two vectors of the swarm's plane; 0 when either is too short
// to have a direction.
float SwarmAngleBetween(engine::Vec3 a, engine::Vec3 b) {
    // Only x and y count. A result of 0 reads as "straight ahead" in UpdateParticles, so a target
    // lying on the centre gets the strongest pull.
    const engine::Vec2 u{a.x, a.y}, v{b.x, b.y};
    if (u.magnitude() < 0.00001f || v.magnitude() < 0.00001f) return 0;
    return engine::Vec2::Angle(u, v);
}
}  // namespace

ENGINE_REGISTER(TouchFeedbackInstance)

void TouchFeedbackInstance::Reflect(engine::Reflector<TouchFeedbackInstance>& r) {
    using T = TouchFeedbackInstance;
    r.Field("maxParticles", &T::maxParticles)
        .Field("radius", &T::radius)
        .Field("pulseMin", &T::pulseMin)
        .Field("pulseMax", &T::pulseMax)
        .Field("pulsePeriod", &T::pulsePeriod)
        .Field("rotationSpeed", &T::rotationSpeed)
        .Field("startRadiusMultiplier", &T::startRadiusMultiplier)
        .Field("endRadiusMultiplier", &T::endRadiusMultiplier)
        .Field("interactionRadiusMultiplier", &T::interactionRadiusMultiplier)
        .Field("interactionPulseSpeedMultiplier", &T::interactionPulseSpeedMultiplier)
        .Field("targetForceMultiplier", &T::targetForceMultiplier)
        .Field("minForceMultiplier", &T::minForceMultiplier)
        .Field("maxForceMultiplier", &T::maxForceMultiplier)
        .Field("forceRandomness", &T::forceRandomness)
        .Field("drag", &T::drag)
        .Field("particleMinSize", &T::particleMinSize)
        .Field("particleMaxSize", &T::particleMaxSize)
        .Field("particleMinSizeSpeed", &T::particleMinSizeSpeed)
        .Field("particleMaxSizeSpeed", &T::particleMaxSizeSpeed)
        .Field("endFadeoutTime", &T::endFadeoutTime)
        .Field("endVelocityDamping", &T::endVelocityDamping)
        // After every per-frame update: the finger, the grab layer and the pointer state
        // are this frame's.
        .ExecutionOrder(1500);
}

// Steps seedState_ and returns the upper half of the mixed 64 bits. The same starting state gives
// the same seeds again.
uint32_t TouchFeedbackInstance::NextSeed() {
    // splitmix64
    uint64_t z = (seedState_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

void TouchFeedbackInstance::Awake() {
    // Incremented before use, so the first swarm starts from 1 and no two swarms share a starting
    // state; the mixing in NextSeed spreads these neighbouring numbers apart.
    seedState_ = ++swarmsMade;
    particleSystem = GetComponentInChildren<engine::ParticleSystem>(true);
    if (engine::ParticleSystem* system = particleSystem.get()) {
        // It never simulates: it draws the world positions handed to it each frame.
        system->Pause();
        system->simulationSpace = engine::ParticleSimulationSpace::World;
    }
}

// The grab checks take no touch, so while anything is grabbed or about to be, every swarm counts
// as interacting. Only the last check looks at this finger's own position.
bool TouchFeedbackInstance::IsInteracting() const {
    if (wasInteracting || PointerManager::IsGrabbing() || PointerManager::IsPreparingGrab())
        return true;
    return touchRef && PointerManager::IsPointing(touchRef->position);
}

std::optional<engine::Vec3> TouchFeedbackInstance::TouchPoint() const {
    FeedbackCam* feedback = targetCamera.get();
    engine::Camera* cam = feedback ? feedback->cam.get() : nullptr;
    if (!touchRef || !cam) return std::nullopt;
    const engine::Vec2 at = touchRef->position;
    engine::Vec3 p = cam->ScreenToWorldPoint({at.x, at.y, cam->nearClipPlane});
    // Flattened to the plane the swarm moves in, whatever depth the camera gave, so distances
    // between centre and finger have no z part.
    p.z = 0;
    return p;
}

void TouchFeedbackInstance::Start() {
    if (FeedbackCam* cam = targetCamera.get()) transform()->SetParent(cam->transform(), true);
    // The swarm starts at rest under the finger, not flying in from where it was made.
    if (std::optional<engine::Vec3> p = TouchPoint()) transform()->SetPosition(*p);
    // Set outright rather than eased: a touch that begins over something starts at full size.
    // LateUpdate eases later changes.
    sizeMultiplier = IsInteracting() ? 1.0f : 0.0f;
    UpdateParticles(Game::realDeltaTime());
}

void TouchFeedbackInstance::LateUpdate() {
    const float dt = Game::realDeltaTime();
    // endStarted keeps this to one End for each swarm, though ended stays true in later frames.
    if (touchRef && touchRef->ended && !endStarted && gameObject()->activeInHierarchy())
        StartRoutine(End());
    // The share of the full change made in this frame: with endFadeoutTime 0.2 and a frame of 0.02
    // s it is 0.1, so growing takes ten frames. Without a fade time the change is immediate.
    const float step = endFadeoutTime > 0 ? dt / endFadeoutTime : 1.0f;
    sizeMultiplier =
        engine::Mathf::MoveTowards(sizeMultiplier, IsInteracting() ? 1.0f : 0.0f, step);
    // Kept within one turn, so a finger held for an hour still turns smoothly in floats.
    angleOffset = std::fmod(angleOffset + rotationSpeed * dt, 360.0f);
    UpdateParticles(dt);
}

// Spreads the n targets evenly round the centre: of 10, particle 5 has share 0.5 and sits half a
// turn from particle 0. The pulse is a sine mapped from -1 … 1 to 0 … 1. Only radius is scaled by
// r, not the pulse: with the defaults the ring swings between 1.0 and 1.4 at r = 1, and between
// 1.2 and 1.6 at r = 2.
engine::Vec3 TouchFeedbackInstance::TargetOf(int i, int n, float r, float s) const {
    const double now = engine::Time::realtimeSinceStartup();
    // Computed in double and narrowed last, since the clock keeps growing. A pulsePeriod of 0 or
    // less holds the pulse at its middle, 0.5.
    const float phase =
        pulsePeriod > 0 ? static_cast<float>(now * 2 * engine::Mathf::PI / pulsePeriod * s) : 0.0f;
    const float pulse = engine::Mathf::Clamp01((std::sin(phase) + 1) * 0.5f);
    const float share = n > 0 ? engine::Mathf::Clamp01(static_cast<float>(i) / n) : 0.0f;
    const float angle = (angleOffset + share * 360) * engine::Mathf::Deg2Rad;
    const float R = radius * r + pulseMin + (pulseMax - pulseMin) * pulse;
    return transform()->position() + engine::Vec3{std::cos(angle) * R, std::sin(angle) * R, 0};
}

// Order matters here: the centre and its velocity come first, because the targets and the pull
// factors below are worked out from them.
void TouchFeedbackInstance::UpdateParticles(float dt) {
    FeedbackCam* feedback = targetCamera.get();
    engine::Transform* own = transform();
    if (endStarted) {
        own->SetPosition(own->position() + velocity * dt);
        // An exponential, so the decay does not depend on the frame rate: two frames of 0.01 s
        // slow the drift as much as one of 0.02 s.
        velocity *= std::exp(-dt * endVelocityDamping);
    } else if (std::optional<engine::Vec3> p = TouchPoint()) {
        // A frame without time (the very first update may be one) gives no velocity.
        velocity = dt > 0 ? (*p - own->position()) / dt : engine::Vec3{};
        own->SetPosition(*p);
    }

    // An ignored touch draws nothing, but its particles stay in the vector and carry on from their
    // old state if it counts again.
    particleCount = touchRef && touchRef->ignoreInput ? 0 : std::max(maxParticles, 0);

    const engine::Color startColor =
        particleSystem ? particleSystem->startColor : engine::Color::White();
    // Only ever adds, so particles.size() is at least particleCount, which the loop and the span
    // below rely on. New particles start at rest on the start ring.
    while (static_cast<int>(particles.size()) < particleCount) {
        const int i = static_cast<int>(particles.size());
        engine::Particle p;
        p.position = TargetOf(i, particleCount, startRadiusMultiplier, 1);
        p.size = 0;
        p.color = startColor;
        p.angularVelocity = 0;
        p.velocity = {};
        p.startLifetime = p.remainingLifetime = 1;
        // Kept for the particle's life: it fixes how strongly this particle is pulled, so the
        // swarm does not move as one.
        p.randomSeed = NextSeed();
        particles.push_back(p);
    }

    const bool interacting = IsInteracting();
    // The two radius factors multiply: a swarm that ends while interacting uses 2 × 1.5 = 3 with
    // the defaults.
    float r = interacting ? interactionRadiusMultiplier : 1.0f;
    if (endStarted) r *= endRadiusMultiplier;
    const float s = interacting ? interactionPulseSpeedMultiplier : 1.0f;
    const engine::Vec3 centre = own->position();
    const bool moving = velocity.magnitude() > 0.01f;
    // Runs from kIdleSize to 1: at sizeMultiplier 0.5 it is 0.6 + 0.4 × 0.5 = 0.8. The factor with
    // endLerp then shrinks it to nothing during the fade.
    const float grown = kIdleSize + (1 - kIdleSize) * sizeMultiplier;
    const float scale = (feedback ? feedback->particleScale() : 1.0f) * grown *
                        (1 - engine::Mathf::Clamp01(endLerp));
    for (int i = 0; i < particleCount; ++i) {
        engine::Particle& p = particles[i];
        const engine::Vec3 target = TargetOf(i, particleCount, r, s);
        // The seed divided by 2^32 gives 0 … 1, so with forceRandomness 0.2 the factor lies
        // between 0.8 and 1.2.
        const float f = (1 - forceRandomness) +
                        2 * forceRandomness * static_cast<float>(p.randomSeed / 4294967296.0);
        engine::Vec3 pull = (target - p.position) * f;
        if (moving) {
            // Targets ahead of the motion pull harder than those behind: with the defaults the
            // factor is 1.5 at 0 degrees, 1.0 at 90 and 0.5 at 180.
            const float alpha = SwarmAngleBetween(velocity, target - centre);
            pull *=
                minForceMultiplier + (maxForceMultiplier - minForceMultiplier) * (1 - alpha / 180);
        }
        p.velocity += pull * targetForceMultiplier * dt;
        p.velocity *= std::exp(-dt * drag);
        p.position += p.velocity * dt;
        // Works with the two speeds in either order, as both differences change sign together.
        // With the defaults, speed 10 gives k = 0 and size 0.2, speed 1 gives k = 1 and size 0.1,
        // and 5.5 gives 0.15. Equal speeds would divide by zero, so k is then 0.
        const float k =
            particleMinSizeSpeed != particleMaxSizeSpeed
                ? engine::Mathf::Clamp01((p.velocity.magnitude() - particleMinSizeSpeed) /
                                         (particleMaxSizeSpeed - particleMinSizeSpeed))
                : 0.0f;
        p.size = (particleMinSize + (particleMaxSize - particleMinSize) * k) * scale;
    }

    if (engine::ParticleSystem* system = particleSystem.get())
        system->SetParticles(std::span<const engine::Particle>(particles.data(), particleCount));
}

// Takes the last finger motion and interaction state, starts the shrink, then waits out the fade
// and destroys the whole object, not just this component.
engine::Routine TouchFeedbackInstance::End() {
    endStarted = true;
    const float dt = Game::realDeltaTime();
    FeedbackCam* feedback = targetCamera.get();
    engine::Camera* cam = feedback ? feedback->cam.get() : nullptr;
    const float screenHeight = cam ? static_cast<float>(cam->screenSize().height) : 0.0f;
    // The swarm drifts on in the finger's last direction.
    if (touchRef && cam && dt > 0 && screenHeight > 0) {
        const engine::Vec2 d = touchRef->deltaPosition;
        velocity = engine::Vec3{d.x, d.y, 0} / dt / screenHeight * cam->orthographicSize;
    } else {
        velocity = {};
    }
    // Latches the state at the lift: if it was true, IsInteracting stays true through the fade and
    // the swarm does not fall back to its idle size.
    wasInteracting = IsInteracting();
    if (endFadeoutTime > 0) {
        engine::Tween::Value(gameObject(), 0, 1, endFadeoutTime)
            .SetEase(engine::Ease::InOutCubic)
            .SetRealTime()
            .OnUpdate([this](float v) { endLerp = v; });
    } else {
        endLerp = 1;
    }
    // Counts real time apart from the tween, which only drives endLerp. Starting at 1 when there
    // is no fade time also keeps the division below from ever seeing zero.
    float faded = endFadeoutTime > 0 ? 0.0f : 1.0f;
    while (true) {
        if (faded >= 1) {
            engine::Destroy(gameObject());
            co_return;
        }
        // The current frame counts before the first wait: with a fade of 0.5 s and frames of 0.125
        // s, faded gains 0.25 a pass and the object goes after four waits.
        faded += Game::realDeltaTime() / endFadeoutTime;
        co_await engine::NextFrame();
    }
}

}  // namespace game
