// A physical finger that is either stiff or limp. Stiff: it blends back to its start pose in
// 0.4 s, then stands on its locked knuckles; limp: its bodies hang on their hinge springs.
// Its spring joint (the hold at its root) is on exactly while it is stiff. A light switch
// toggles it.
#pragma once
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Rigidbody2D;
class SpringJoint2D;
}  // namespace engine

namespace game {

class HingeSpring;
class LockHinge;
class PhysicalPuppet;
class PuppetPose;

class FingerPuppet : public engine::Component {
    ENGINE_CLASS(FingerPuppet, engine::Component)
public:
    static constexpr float kStiffenSeconds = 0.4f;

    // Designer-set.
    engine::Ref<engine::AudioSource> sound;
    float minVol = 0;
    float maxVol = 1;
    float minPitch = 0.5f;
    float maxPitch = 1.5f;
    float minSoundVelocity = 0;
    float maxSoundVelocity = 3;

    // Found on creation.
    std::vector<engine::Ref<LockHinge>> locks;
    std::vector<engine::Ref<HingeSpring>> hingeSprings;
    engine::Ref<engine::SpringJoint2D> springJoint;
    engine::Ref<PhysicalPuppet> puppet;
    std::vector<engine::Ref<engine::Rigidbody2D>> rbs;
    engine::Ref<PuppetPose> currPose;

    bool stiff() const { return stiff_; }
    bool isAnimating = false;

    void SetStiff(bool s);
    void ToggleStiff() { SetStiff(!stiff_); }
    void SetStiffImmediately();
    void SetAnimationMode(bool animOn);

    static void Reflect(engine::Reflector<FingerPuppet>& r);
    void Awake() override;
    void Update() override;

private:
    bool stiff_ = false;
};

}  // namespace game
