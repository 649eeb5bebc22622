// Emits, moves and draws particles (position, velocity, size, colour, lifetime). Code that
// simulates particles itself pauses the system and hands it the particles to draw each
// frame with SetParticles. Each particle is a size × size square facing the camera.
#pragma once
#include <cstdint>
#include <span>
#include <vector>
#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldTraits.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

struct Particle {
    Vec3 position;              // in the system's simulation space
    Vec3 velocity;              // units per second
    float rotation = 0;         // degrees, counter-clockwise
    float angularVelocity = 0;  // degrees per second
    float size = 1;             // edge of the square, world units
    Color color = Color::White();
    float remainingLifetime = 1;  // seconds; the particle dies at 0
    float startLifetime = 1;
    uint32_t randomSeed = 0;
};

enum class ParticleSimulationSpace {
    Local,  // positions move with the system's object
    World,  // positions are world positions; moving the object leaves them behind
};

class ParticleSystem final : public Renderer {
    ENGINE_CLASS(ParticleSystem, Renderer)
public:
    bool playOnAwake = true;
    bool looping = true;
    float duration = 5;  // seconds of emission per cycle
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::White();
    float gravityModifier = 0;  // times 9.81 units per second², downwards
    float emissionRate = 10;    // particles per second while emitting
    // New particles start inside this circle and fly outwards (any direction at 0).
    float shapeRadius = 0;
    int maxParticles = 1000;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    // Particles follow real time (keep moving while the game is paused).
    bool useUnscaledTime = false;
    // The picture of one particle; none draws the material's texture (or white).
    SpriteRef sprite;
    int randomSeed = 1;

    static void Reflect(Reflector<ParticleSystem>& r);

    void Play();
    // Stops simulating and emitting; the particles stay where they are and are drawn.
    void Pause();
    // Stops emitting; live particles run out. With clear they go at once.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    // Makes count particles now (even while paused or stopped).
    void Emit(int count);
    // Advances the simulation by dt seconds (what each frame does while playing).
    void Simulate(float dt);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const { return state_ == State::Playing && emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Copies the live particles into out (resized to fit); returns how many.
    int GetParticles(std::vector<Particle>& out) const;
    // Replaces the live particles with these (at most maxParticles).
    void SetParticles(std::span<const Particle> particles);

    void OnEnable() override;
    void Update() override;

    RendererGeometry BuildGeometry(std::vector<Vertex>& out) const override;
    DrawKind drawKind() const override { return DrawKind::Particles; }
    TexturePtr drawnTexture() const override;
    SpriteRef drawnSprite() const override { return sprite; }
    Color tint() const override { return startColor; }

private:
    enum class State { Stopped, Playing, Paused };
    uint32_t NextRandom();
    float Random01() { return static_cast<float>(NextRandom() >> 8) / 16777216.0f; }

    State state_ = State::Stopped;
    bool emitting_ = false;
    float time_ = 0;  // within the current cycle
    float emitDebt_ = 0;
    uint64_t rng_ = 0;
    std::vector<Particle> particles_;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ParticleSimulationSpace,
                  {engine::ParticleSimulationSpace::Local, "Local"},
                  {engine::ParticleSimulationSpace::World, "World"})
