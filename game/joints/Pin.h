// A small wooden prop, skittle-like, that tumbles: its centre of mass sits low so it tips and
// rolls, each contact sprays dust from the contact points and knocks audibly (louder the
// harder it met), and every contact counts as a drop that scripts hear through OnDropped —
// the walk scene sends its figure to the pin that fell last.
#pragma once
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/data/Asset.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/audio/SoundDefinition.h"

namespace game {

class Pin : public engine::Component {
    ENGINE_CLASS(Pin, engine::Component)
public:
    // Where the mass sits in the body's own space: low, so it stands like a skittle and
    // falls over when knocked.
    static constexpr engine::Vec2 kCenterOfMass{0, 0.1f};
    // Below this relative speed (units per second) a contact has no direction.
    static constexpr float kStillSpeed = 0.00001f;
    // The speed from which the knock is at full volume.
    static constexpr float kFullVolumeSpeed = 30;

    // Left unset, the first dust emitter among its children, taken on creation.
    engine::Ref<engine::ParticleSystem> particles;
    engine::AssetRef<SoundDefinition> collisionSound;
    engine::Ref<engine::Rigidbody2D> physicObj;
    // Draw lower pins in front: the sorting order follows the height before the first frame.
    bool autoLayer = true;
    // The pin has touched something since it was created.
    bool dropped = false;
    // Where physicObj was at the latest contact (world).
    engine::Vec3 lastCollisionPos;
    // Game time of the latest kick a scene script gave it; written and read by scripts.
    float lastForceTime = 0;
    // Raised at every contact, after lastCollisionPos is updated.
    engine::Event<Pin*> OnDropped;

    // The knock's volume for a contact at relative speed s.
    static float KnockVolume(float s);

    static void Reflect(engine::Reflector<Pin>& r);
    void Awake() override;
    void Start() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    void EmitDust(const engine::Collision2D& collision, float s, engine::Vec2 d);
    // Reused for every puff, so a contact allocates nothing once it has grown.
    std::vector<engine::Particle> scratch_;
};

}  // namespace game
