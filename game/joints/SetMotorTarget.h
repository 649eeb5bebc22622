// Makes one slider motor follow another slider's place (mirrored with `invert`), in steps:
// while the player is busy only large moves pass, once they have let go for a second small
// ones do too, so the follower does not jitter after every twitch of the finger. With
// `useMax` or `useMin` it ends the enclosing sub-scene by its first ending when the
// follower's slider nears that end stop.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/SliderJoint2D.h"
#include "game/joints/SliderMotorTarget.h"

namespace game {

class SetMotorTarget : public engine::Component {
    ENGINE_CLASS(SetMotorTarget, engine::Component)
public:
    // How near (world units) an end stop counts as reached.
    static constexpr float kEndStopDistance = 0.5f;
    // Seconds without the button held after which small moves pass too.
    static constexpr float kInputPause = 1;

    engine::Ref<SliderMotorTarget> target;
    engine::Ref<engine::SliderJoint2D> sourceJoint;
    float timeWithoutInput = 0;
    bool useMax = false;
    bool useMin = false;
    bool invert = false;
    float thresholdMinMove = 0.02f;
    float thresholdAlwaysMove = 0.2f;
    float lastSetPos = 0;

    static void Reflect(engine::Reflector<SetMotorTarget>& r);
    void Update() override;

private:
    bool AtEndStop(const engine::SliderJoint2D& slider) const;
    bool reportedMissing_ = false;
    bool reportedOutside_ = false;
};

}  // namespace game
