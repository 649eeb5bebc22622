/*
 * Gives a prop a random rotation and a fixed centre of mass on creation, then answers each new
 * contact with dust, a knock and an event. OnCollisionEnter2D takes speed and direction from the
 * relative velocity once and hands them to EmitDust and KnockVolume. Without physicObj the dust
 * and the event still come, but there is no knock and no recorded position.
 */
#include "game/joints/Pin.h"

#include <algorithm>
#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

ENGINE_REGISTER(Pin)

void Pin::Reflect(engine::Reflector<Pin>& r) {
    r.Field("particles", &Pin::particles)
        .Field("collisionSound", &Pin::collisionSound)
        .Field("physicObj", &Pin::physicObj)
        .Field("autoLayer", &Pin::autoLayer)
        .Field("lastForceTime", &Pin::lastForceTime);
}

float Pin::KnockVolume(float s) {
    // Linear in the speed and capped: 15 gives 0.1 + 0.9 * 0.5 = 0.55, while 30 and 60 both give
    // 1.
    return 0.1f + 0.9f * std::min(1.0f, s / kFullVolumeSpeed);
}

void Pin::Awake() {
    if (!particles.wasSet()) particles = GetComponentInChildren<engine::ParticleSystem>(true);
    engine::Rigidbody2D* body = physicObj.get();
    if (!body) {
        engine::Log::Error("Pin '" + gameObject()->path() +
                           "' has no physicObj: it neither tumbles nor knocks");
        return;
    }
    // No two pins lie alike.
    body->transform()->SetRotation(static_cast<float>(engine::Random::Range(0, 360)));
    body->SetCenterOfMass(kCenterOfMass);
}

void Pin::Start() {
    if (!autoLayer) return;
    // A lower y yields a larger order: y = -1.5 gives 1500, y = 2 gives -2000.
    if (auto* sprite = GetComponentInChildren<engine::SpriteRenderer>(true))
        sprite->sortingOrder = static_cast<int>(std::floor(transform()->position().y * -1000));
}

void Pin::EmitDust(const engine::Collision2D& collision, float s, engine::Vec2 d) {
    engine::ParticleSystem* dust = particles.get();
    // One particle per whole unit of speed: 3.7 gives three, and anything below 1 gives none.
    int count = static_cast<int>(std::floor(s));
    if (!dust || count < 1 || collision.contactCount < 1) return;
    bool local = dust->simulationSpace == engine::ParticleSimulationSpace::Local;
    engine::Transform* space = dust->transform();
    // The list is written back as a whole below, so it starts from the particles already there and
    // the new ones are appended.
    dust->GetParticles(scratch_);
    // The direction turned a quarter clockwise: (0, -1) becomes (-1, 0).
    engine::Vec2 sideways{d.y, -d.x};
    for (int i = 0; i < count; ++i) {
        // Cycles through the contacts: five particles over two points use 0, 1, 0, 1, 0. The check
        // above keeps the modulo from dividing by zero.
        engine::Vec2 at = collision.GetContact(i % collision.contactCount).point;
        engine::Vec2 v = (sideways + engine::Random::insideUnitCircle()) * (0.1f * s);
        engine::Particle p;
        p.position = {at.x, at.y, 0};
        p.velocity = {v.x, v.y, 0};
        // Contact points and velocities are in world space, so an emitter that simulates locally
        // needs both converted.
        if (local) {
            p.position = space->InverseTransformPoint(p.position);
            p.velocity = space->InverseTransformVector(p.velocity);
        }
        p.size = engine::Random::Range(0.01f, 0.02f);
        p.startLifetime = p.remainingLifetime = engine::Random::Range(0.1f, 0.3f);
        p.color = engine::Color::Black();
        scratch_.push_back(p);
    }
    dust->SetParticles(scratch_);
    // A stopped emitter would leave the puff hanging in the air.
    if (!dust->isPlaying()) dust->Play();
}

void Pin::OnCollisionEnter2D(const engine::Collision2D& collision) {
    engine::Vec2 v = collision.relativeVelocity;
    float s = v.magnitude();
    engine::Vec2 d = s > kStillSpeed ? v / s : engine::Vec2{};
    EmitDust(collision, s, d);

    engine::Rigidbody2D* body = physicObj.get();
    if (SoundDefinition* knock = collisionSound.get(); knock && body)
        knock->Play(body->gameObject(), KnockVolume(s), 1);

    dropped = true;
    if (body) lastCollisionPos = body->transform()->position();
    OnDropped.Raise(this);
}

}  // namespace game
