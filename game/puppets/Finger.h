// One of the two giant fingers that creep toward each other from the screen's edges. A
// motorised horizontal slider pushes the finger forward; vertical forces make the tips dodge
// each other and keep the finger on the screen; a tip that slides past the other sends its
// finger back along a curved path, and the knuckles of the lower finger bend meanwhile.
// Everything acts in the physics step, so forces, motor and path stay in step with the bodies.
#pragma once
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/physics/JointMotor2D.h"

namespace engine {
class BezierSplineComponent;
class Collider2D;
class GameObject;
class Rigidbody2D;
class SliderJoint2D;
}  // namespace engine

namespace game {

class HingeSpring;

class Finger : public engine::Component {
    ENGINE_CLASS(Finger, engine::Component)
public:
    // How long a withdrawal follows its path, and the pause before the finger comes again.
    static constexpr float kMoveBackSeconds = 3.5f;
    static constexpr float kPauseAfterMoveBack = 0.5f;
    // The recoil after the touch fades out over this time.
    static constexpr float kRecoilSeconds = 1;
    // Degrees the knuckle limits leave beyond the wanted bend.
    static constexpr float kLimitSlack = 5;

    // Designer-set references.
    engine::Ref<engine::GameObject> tip;
    engine::Ref<Finger> otherFinger;
    engine::Ref<engine::SliderJoint2D> horizontalSlider;
    engine::Ref<engine::BezierSplineComponent> moveDownSpline;
    engine::Ref<engine::BezierSplineComponent> moveUpSpline;
    std::vector<engine::Ref<HingeSpring>> hinges;

    // Designer-set tuning.
    float avoidForceMulti = 30;
    float correctionForceMulti = 30;
    float avoidForceStartDist = 6.3f;
    float angleInfluenceStartDist = 6.3f;
    float endDist = 3;
    float angleMultiplier = 60;
    float hitForceMulti = 30;
    float correctionStartNormalizedY = 0.3f;
    float maxOverlapBeforeGoingBack = 10;
    float startVisibility = 1.5f;
    float splineInitialScale = 16;

    // Run time.
    float fingerDir = 1;
    engine::JointMotor2D originalMotor;
    engine::JointMotor2D currentMotor;
    std::vector<engine::Ref<engine::Rigidbody2D>> allRigidbodies;
    std::vector<engine::Ref<engine::Collider2D>> allColliders;
    bool isMovingBack = false;
    bool collided = false;
    float movingBackLerp = 1;

    // This tip is strictly higher than the other finger's.
    bool isOnTop() const;
    // The tips touched: the motor stops and the left finger recoils.
    void Collide();

    // The cubic ease-in-out of the withdrawal.
    static float easeInOutCubic(float start, float end, float val);
    // The vertical dodge force for tips `d` apart (s: +1 up, -1 down), before correction.
    float AvoidForce(float d, float s) const;
    // The force toward y = 0 of a finger at height y under a camera of half-height S.
    float CorrectionForce(float y, float S) const;
    // Whether a finger whose tip lies `gap` before the other tip (negative once passed), `dy`
    // above it, should withdraw (before the collided and moving-back checks).
    bool ShouldGoBack(float gap, float dy, bool onTop) const;

    static void Reflect(engine::Reflector<Finger>& r);
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    // Half the visible width of the main camera (0 without one).
    static float HalfVisibleWidth();
    static float CameraHalfHeight();
    // Where the placement at the edges and the on-screen correction measure from: the middle
    // of the view, which is the origin of the enclosing sub-scene (the world's without one).
    engine::Vec2 ViewMiddle() const;
    engine::Vec3 TipPosition() const;
    engine::Rigidbody2D* SliderBody() const;
    void SetCollidersEnabled(bool on);
    void SetMotorEnabled(bool on);
    void UpdateMotor(float dt);
    void UpdateKnuckles(float d, float s, float dt);
    engine::Routine Recoil();
    engine::Routine MoveBack();
};

}  // namespace game
