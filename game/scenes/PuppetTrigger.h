// Dropping a puppet on its target: while the puppet's trigger area overlaps one of
// `triggerObjects` the picture may flip, a marker shows and a sound plays; letting go of the
// pointer there ends the puppet's physical phase. Let go anywhere else and it stays limp.
#pragma once
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Asset.h"
#include "game/audio/SoundDefinition.h"

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine

namespace game {

class PuppetTrigger : public engine::Component {
    ENGINE_CLASS(PuppetTrigger, engine::Component)
public:
    static constexpr float kFinishSeconds = 0.1f;

    // Designer-set.
    std::vector<engine::Ref<engine::GameObject>> triggerObjects;
    engine::AssetRef<SoundDefinition> triggerEnterSound;
    engine::AssetRef<SoundDefinition> triggerExitSound;
    engine::Ref<engine::GameObject> enableOnEnter;
    bool invertOnEnter = false;

    // Run time.
    bool entered = false;
    bool ended = false;

    // The object `other` belongs to counts as a hit (it, or its body's object, is listed).
    bool IsTarget(const engine::Collider2D* other) const;
    // The primary button went up in this frame.
    void OnButtonUp();

    static void Reflect(engine::Reflector<PuppetTrigger>& r);
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
};

}  // namespace game
