/*
 * Simulates particles on the CPU and draws each as a textured quad. Update advances a playing
 * system through Simulate, which ages and moves the particles, removes expired ones and then emits
 * new ones. The state and the emitting flag are separate: a system that has ceased emitting stays
 * in Playing until its last particle is gone. BuildGeometry only reads the particles.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/render/Geometry.h"

namespace engine {

ENGINE_REGISTER(ParticleSystem)

namespace {
constexpr float kGravity = 9.81f;
}

void ParticleSystem::Reflect(Reflector<ParticleSystem>& r) {
    r.Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("looping", &ParticleSystem::looping)
        .Field("duration", &ParticleSystem::duration)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
        .Field("sprite", &ParticleSystem::sprite)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Method("Play", &ParticleSystem::Play)
        .Method("Pause", &ParticleSystem::Pause)
        .MethodFn("Stop", [](ParticleSystem& p) { p.Stop(); })
        .Method("Clear", &ParticleSystem::Clear);
}

// Zero in rng_ means not yet seeded. The shift and the low bit make the start nonzero for any
// seed: 0 gives 1, and 3 gives 7. Once seeded, this function no longer looks at randomSeed.
uint32_t ParticleSystem::NextRandom() {
    // PCG32: the system's own sequence, so particles never shift the game's random draws.
    if (rng_ == 0) rng_ = (static_cast<uint64_t>(static_cast<uint32_t>(randomSeed)) << 1) | 1;
    uint64_t old = rng_;
    rng_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // A rotation to the right by rot bits. The mask turns a shift of 32 into 0 when rot is 0,
    // since shifting a 32-bit value by 32 is undefined.
    return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (playOnAwake && isStopped()) Play();
}

void ParticleSystem::Play() {
    // Only a start from Stopped resets the clock; resuming from a pause keeps the time and the
    // fraction of a particle still owed.
    if (state_ == State::Stopped) {
        time_ = 0;
        emitDebt_ = 0;
    }
    state_ = State::Playing;
    emitting_ = true;
}

void ParticleSystem::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void ParticleSystem::Stop(bool clear) {
    // With particles left, the state stays Playing so that Update goes on ageing them, and
    // Simulate sets Stopped after the last. A paused system stays paused.
    emitting_ = false;
    if (clear) particles_.clear();
    // Without particles there is nothing left to run out.
    state_ = particles_.empty()        ? State::Stopped
             : state_ == State::Paused ? State::Paused
                                       : State::Playing;
}

void ParticleSystem::Emit(int count) {
    // Particles beyond maxParticles are dropped, not postponed: Simulate has already taken them
    // off the debt.
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) {
        Particle p;
        float angle = Random01() * 2 * Mathf::PI;
        Vec3 outward{std::cos(angle), std::sin(angle), 0};
        // The square root spreads particles evenly over the disc: a draw of 0.25 gives half the
        // radius, and that inner disc holds a quarter of the area.
        p.position = outward * (shapeRadius * std::sqrt(Random01()));
        p.velocity = outward * startSpeed;
        // Converted once at birth, so world-space particles do not follow the object when it moves
        // later.
        if (simulationSpace == ParticleSimulationSpace::World) {
            p.position = transform()->TransformPoint(p.position);
            p.velocity = transform()->TransformDirection(p.velocity);
        }
        p.size = startSize;
        p.color = startColor;
        p.remainingLifetime = p.startLifetime = startLifetime;
        p.randomSeed = NextRandom();
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    Vec3 gravity{0, -kGravity * gravityModifier * dt, 0};
    // Existing particles move before new ones are emitted, so a new one keeps its full lifetime
    // and starting position for this step. Velocity changes before position: with a modifier of 1
    // and dt of 0.5, a particle at rest reaches -4.905 and drops 2.4525.
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        p.velocity += gravity;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });

    if (emitting_) {
        float emitTime = dt;
        if (!looping && time_ + dt >= duration) {
            // Emits only for the time left: with a duration of 5, a time of 4.9 and dt of 0.25,
            // that is 0.1 seconds.
            emitTime = std::max(0.0f, duration - time_);
            emitting_ = false;
        }
        emitDebt_ += emissionRate * emitTime;
        // Carries the fraction over, so low rates still emit: at 10 per second and steps of 0.016,
        // the debt grows by 0.16 and the seventh step reaches 1.12, emitting one and keeping 0.12.
        int whole = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(whole);
        Emit(whole);
        time_ += dt;
        // The duration test matters because fmod by zero gives NaN, which would then stay in
        // time_.
        if (looping && duration > 0) time_ = std::fmod(time_, duration);
    }
    if (!emitting_ && particles_.empty()) state_ = State::Stopped;
}

void ParticleSystem::Update() {
    if (state_ != State::Playing) return;
    Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out = particles_;
    return particleCount();
}

void ParticleSystem::SetParticles(std::span<const Particle> particles) {
    // A negative maxParticles counts as zero; cast directly to size_t, it would become an enormous
    // limit.
    size_t n = std::min(particles.size(), static_cast<size_t>(std::max(maxParticles, 0)));
    particles_.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(n));
}

TexturePtr ParticleSystem::drawnTexture() const {
    return sprite ? sprite->texture() : Renderer::drawnTexture();
}

RendererGeometry ParticleSystem::BuildGeometry(std::vector<Vertex>& out) const {
    if (particles_.empty()) return {};
    // World-space particles already hold world positions, so only local ones need the object's
    // matrix.
    Matrix4 space = simulationSpace == ParticleSimulationSpace::Local
                        ? transform()->localToWorldMatrix()
                        : Matrix4::Identity();
    Rect uv = sprite ? sprite->uvRect() : Rect{0, 0, 1, 1};
    geometry::BoundsBuilder bounds;
    for (const Particle& p : particles_) {
        // If all particles are skipped here, the bounds stay empty and Finish returns empty
        // geometry.
        if (p.size <= 0) continue;
        float half = p.size * 0.5f;
        // The quad is centred on the particle's origin, so the rotation turns it about its own
        // middle.
        Matrix4 m = space * Matrix4::TRS(p.position, p.rotation, {1, 1, 1});
        geometry::AppendQuad(out, bounds, m, {-half, -half, p.size, p.size}, uv,
                             Color32::From(p.color));
    }
    return bounds.Finish(Topology::Quads);
}

}  // namespace engine
