// Two clasped hands that the player pulls apart. While the load on the joining hinge stays
// above `disconnectForce` for longer than `minBreakForceReachedTime` the hands break apart,
// once: the joined drawing gives way to the broken one, the picture inverts, the music
// pauses, the part on `leftPivot` swings away on a scripted arc, and five seconds later the
// sub-scene ends.
#pragma once
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Asset.h"
#include "engine/render/SpriteRef.h"
#include "game/audio/SoundDefinition.h"

namespace engine {
class GameObject;
class HingeJoint2D;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class HingeSpring;

class HandDisconnectPuppet : public engine::Component {
    ENGINE_CLASS(HandDisconnectPuppet, engine::Component)
public:
    // The broken-off part's scripted way: this far right, this deep at the middle, turned
    // this much, after this delay and over this time; the sub-scene ends this long after
    // the break.
    static constexpr float kSwingDistance = 30;
    static constexpr float kSwingDepth = 2;
    static constexpr float kSwingTurn = 50;
    static constexpr float kSwingDelay = 1;
    static constexpr float kSwingSeconds = 3.5f;
    static constexpr float kEndDelay = 5;
    // The load is read as the hinge's reaction over this time step.
    static constexpr float kLoadTimeStep = 0.5f;

    // Designer-set.
    engine::Ref<engine::HingeJoint2D> breakElement;
    float disconnectForce = 250;
    float minBreakForceReachedTime = 0.5f;
    engine::Ref<engine::GameObject> connectedFinger;
    engine::Ref<engine::GameObject> disconnectedFinger;
    engine::Ref<engine::SpriteRenderer> disconnectSlotRenderer;
    engine::SpriteRef disconnectSlotSprite;
    engine::AssetRef<SoundDefinition> unplugSound;
    engine::Ref<engine::Rigidbody2D> leftPivot;
    engine::Ref<HingeSpring> handgelenk;

    // Run time.
    std::vector<engine::Ref<engine::Rigidbody2D>> leftRbs;
    float currentForce = 0;
    float breakForceReachedTime = 0;
    bool broken = false;

    // One frame's measurement: the load now and the frame's time. Breaks when due.
    void MeasureLoad(float load, float frameTime);

    static void Reflect(engine::Reflector<HandDisconnectPuppet>& r);
    void Start() override;
    void Update() override;

private:
    void Break();
    void Swing(engine::Vec3 start, engine::Vec3 end, float t);
    engine::Routine EndLater();
};

}  // namespace game
