// The component of a limp puppet template: on creation it records the posture the puppet was
// spawned in (its start and end poses), it lets gravity fade in over the first two seconds so
// the puppet sinks into it instead of dropping, and FinishPhysics returns it to its end pose
// and finishes the template instance, so the sprite animation that spawned it goes on
// without a jump.
#pragma once
#include <functional>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Rigidbody2D;
}  // namespace engine

namespace game {

class PuppetPose;

class PhysicalPuppet : public engine::Component {
    ENGINE_CLASS(PhysicalPuppet, engine::Component)
public:
    // Designer-set.
    // The root of the hierarchy whose pose counts; unset: this object.
    engine::Ref<engine::GameObject> mainObject;
    // Recorded on creation when unset.
    engine::Ref<PuppetPose> startPose;
    engine::Ref<PuppetPose> endPose;
    bool fadeInGravity = true;

    // Run time.
    bool finishing = false;
    // Every body on this object and below it, inactive ones included.
    std::vector<engine::Ref<engine::Rigidbody2D>> allRigidbodies;

    static constexpr float kGravityFadeSeconds = 2;

    static void Reflect(engine::Reflector<PhysicalPuppet>& r);

    // Records startPose (on this object) and endPose (on mainObject) when they are unset.
    void CreatePosesIfNotExisting();
    // Returns to endPose in `time` seconds, then calls `callback` (may be empty) and finishes
    // the AnimationTemplateInstance of this object. Ignored while finishing.
    void FinishPhysics(float time, std::function<void()> callback = {});

    void Awake() override;
    void Start() override;

private:
    engine::Routine FinishRoutine(float time, std::function<void()> callback);
};

}  // namespace game
