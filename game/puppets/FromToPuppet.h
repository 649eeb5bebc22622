// A figure the player bends between two recorded poses by dragging along one axis: `dist`
// pixels of pointer travel along `direction`'s x axis bend it from the start pose (0) to the
// end pose (1). Let go while it moves and the bend carries on, slowly dying away. Bending past
// a small threshold inverts the picture, and coming back to 0 inverts it again; fully bent and
// released, it hands back to the animation that spawned it.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/data/Asset.h"
#include "game/audio/SoundDefinition.h"
#include "game/input/PointerManager.h"

namespace engine {
class Collider2D;
class Transform;
}  // namespace engine

namespace game {

class PuppetPose;

class FromToPuppet : public engine::Component, public PointerManager::IMouseOverSource {
    ENGINE_CLASS(FromToPuppet, engine::Component)
public:
    // Decay rate per second of the fling, and the bends at which the picture flips.
    static constexpr float damping = 0.2f;
    static constexpr float upThreshold = 0.03f;
    static constexpr float downThreshold = 0;

    // Designer-set.
    engine::Ref<PuppetPose> startPose;
    engine::Ref<PuppetPose> endPose;
    engine::Ref<engine::Transform> direction;
    engine::Ref<engine::Collider2D> interactCollider;
    float dist = 50;
    engine::AssetRef<SoundDefinition> downThresholdCrossedSound;
    engine::AssetRef<SoundDefinition> upThresholdCrossedSound;

    // Run time.
    float lerp = 0;
    float prevLerp = 0;
    bool movedThisFrame = false;
    bool mouseOverThisPuppet = false;
    engine::Vec3 startPos;
    float startLerp = 0;
    float lerpVelocity = 0;
    bool touchActive = false;
    bool inverted = false;

    bool IsMouseOver() override { return mouseOverThisPuppet || touchActive; }
    bool IsGrabPointer() override { return true; }

    // One frame with the given pointer state: the world point decides whether the pointer
    // is over the puppet (none: it is not).
    struct Pointer {
        engine::Vec2 screen;
        bool held = false;
        bool released = false;
        bool over = false;
    };
    void Step(const Pointer& pointer, float frameTime);

    static void Reflect(engine::Reflector<FromToPuppet>& r);
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CrossThreshold(float frameTime);
    void FinishTemplate();
    bool registered_ = false;
    bool reportedNoEndPose_ = false;
    bool reportedNoInstance_ = false;
};

}  // namespace game
