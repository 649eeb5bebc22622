/*
 * Drives one of two opposing fingers on a motorized slider, each reading its partner through
 * otherFinger. Awake records the designed motor, the pointing direction and the child bodies and
 * colliders; Start places the tip near the view's edge. Each physics step then checks whether the
 * tips have passed each other, steers the slider body up or down and updates the motor and
 * knuckles. Collide sets a flag that stops the steering and begins Recoil, while tips that pass
 * without it start MoveBack, which carries the finger back along a spline before the motor
 * resumes.
 */
#include "game/puppets/Finger.h"

#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SliderJoint2D.h"
#include "engine/render/Camera.h"
#include "engine/spline/BezierSplineComponent.h"
#include "game/camera/MainCamera.h"
#include "game/core/SubSceneState.h"
#include "game/joints/HingeSpring.h"

namespace game {

ENGINE_REGISTER(Finger)

namespace {

engine::Camera* FingerViewCamera() {
    if (MainCamera* rig = MainCamera::instance())
        if (engine::Camera* c = rig->cam.get()) return c;
    return engine::Camera::main();
}

// (d - from) / (0 - from), clamped: 0 at `from` and beyond, 1 when the tips coincide.
float TipCloseness(float d, float from) {
    // With from 2, a distance of 0.5 gives (0.5 - 2) / (0 - 2) = 0.75. A zero from would divide by
    // zero, so it switches the influence off.
    return from == 0 ? 0.0f : engine::Mathf::Clamp01((d - from) / (0 - from));
}

}  // namespace

void Finger::Reflect(engine::Reflector<Finger>& r) {
    r.Field("tip", &Finger::tip)
        .Field("otherFinger", &Finger::otherFinger)
        .Field("horizontalSlider", &Finger::horizontalSlider)
        .Field("moveDownSpline", &Finger::moveDownSpline)
        .Field("moveUpSpline", &Finger::moveUpSpline)
        .Field("hinges", &Finger::hinges)
        .Field("avoidForceMulti", &Finger::avoidForceMulti)
        .Field("correctionForceMulti", &Finger::correctionForceMulti)
        .Field("avoidForceStartDist", &Finger::avoidForceStartDist)
        .Field("angleInfluenceStartDist", &Finger::angleInfluenceStartDist)
        .Field("endDist", &Finger::endDist)
        .Field("angleMultiplier", &Finger::angleMultiplier)
        .Field("hitForceMulti", &Finger::hitForceMulti)
        .Field("correctionStartNormalizedY", &Finger::correctionStartNormalizedY)
        .Field("maxOverlapBeforeGoingBack", &Finger::maxOverlapBeforeGoingBack)
        .Field("startVisibility", &Finger::startVisibility)
        .Field("splineInitialScale", &Finger::splineInitialScale);
}

// Cubic ease with its two halves meeting at val 0.5. From 0 to 1, a val of 0.25 gives 0.5 * 0.5^3
// = 0.0625, and 0.5 gives 0.5.
float Finger::easeInOutCubic(float start, float end, float val) {
    float v = val * 2;
    float h = (end - start) / 2;
    if (v < 1) return h * v * v * v + start;
    v -= 2;
    return h * (v * v * v + 2) + start;
}

// The push grows from avoidForceStartDist inward and fades again inside endDist. With distances 2
// and 0.5, d = 0.5 gives 0.75 of the full force, d = 0.25 gives 0.875 - 0.5 = 0.375, and touching
// tips give none. The sign s pushes the upper finger up and the lower one down, for a positive
// multiplier.
float Finger::AvoidForce(float d, float s) const {
    float endF = TipCloseness(d, endDist);
    float startF = TipCloseness(d, avoidForceStartDist);
    return s * engine::Mathf::Clamp01(startF - endF) * avoidForceMulti;
}

float Finger::CorrectionForce(float y, float S) const {
    float c0 = S * correctionStartNormalizedY;
    // Avoids dividing by zero, which also covers a missing camera, where S and c0 are both 0.
    // Otherwise, with S = 5 and a start of 0.6, c0 is 3 and y = 4 gives half the force, directed
    // back to the middle.
    if (c0 == S) return 0;
    return -engine::Mathf::Sign(y) * engine::Mathf::Clamp01((std::fabs(y) - c0) / (S - c0)) *
           correctionForceMulti;
}

// The gap is negative once the tips have passed, and the dy term adds their vertical distance as a
// positive amount: a gap of -1.2 with tips 1 apart gives -0.2, so the finger goes back.
bool Finger::ShouldGoBack(float gap, float dy, bool onTop) const {
    // Passed by more than their vertical distance, or by more than the allowed overlap.
    bool passedVertically = gap + (onTop ? dy : -dy) < 0;
    bool passedTooFar = gap + maxOverlapBeforeGoingBack < 0;
    return passedVertically || passedTooFar;
}

void Finger::Awake() {
    if (engine::SliderJoint2D* slider = horizontalSlider.get()) originalMotor = slider->motor();
    currentMotor = originalMotor;
    // 1 for a finger pointing right, -1 for one pointing left; the sign lets the same formulas
    // serve both sides.
    if (engine::GameObject* t = tip.get())
        fingerDir = t->transform()->position().x - transform()->position().x >= 0 ? 1.0f : -1.0f;
    allRigidbodies.clear();
    for (engine::Rigidbody2D* rb : GetComponentsInChildren<engine::Rigidbody2D>(true))
        allRigidbodies.emplace_back(rb);
    allColliders.clear();
    for (engine::Collider2D* c : GetComponentsInChildren<engine::Collider2D>(true))
        allColliders.emplace_back(c);
    if (hinges.empty() || !hinges.front())
        engine::Log::Error(DebugName() + ": no knuckle hinge spring in 'hinges'");
}

void Finger::Start() {
    if (!tip) return;
    float W = HalfVisibleWidth();
    // The tip starts startVisibility inside the edge the finger comes from. With the middle at 0,
    // W = 9 and a visibility of 2, a finger pointing right has its tip at -7.
    float wantedX = ViewMiddle().x - fingerDir * (W - startVisibility);
    transform()->Translate({wantedX - TipPosition().x, 0, 0});
}

float Finger::HalfVisibleWidth() {
    engine::Camera* c = FingerViewCamera();
    return c ? c->orthographicSize * c->aspect() : 0.0f;
}

float Finger::CameraHalfHeight() {
    engine::Camera* c = FingerViewCamera();
    return c ? c->orthographicSize : 0.0f;
}

engine::Vec2 Finger::ViewMiddle() const {
    // The story's sub-scenes lie far from the world's origin, each framed around its own.
    const SubSceneState* sub = SubSceneState::Of(this);
    return sub ? sub->transform()->position().xy() : engine::Vec2{0, 0};
}

engine::Vec3 Finger::TipPosition() const {
    engine::GameObject* t = tip.get();
    return t ? t->transform()->position() : transform()->position();
}

engine::Rigidbody2D* Finger::SliderBody() const {
    engine::SliderJoint2D* slider = horizontalSlider.get();
    return slider ? slider->GetComponent<engine::Rigidbody2D>() : nullptr;
}

bool Finger::isOnTop() const {
    Finger* other = otherFinger.get();
    return other && TipPosition().y > other->TipPosition().y;
}

void Finger::FixedUpdate() {
    Finger* other = otherFinger.get();
    if (!other || !tip) return;
    const float dt = engine::Time::fixedDeltaTime();
    const engine::Vec3 T = TipPosition(), O = other->TipPosition();
    const float d = (T - O).magnitude();
    const float dy = T.y - O.y;
    const float s = dy >= 0 ? 1.0f : -1.0f;
    // Positive while the other tip is still ahead, whichever way this finger points.
    const float gap = fingerDir * (O.x - T.x);

    // isMovingBack stays set until MoveBack has finished, pause included, so retreats don't
    // overlap.
    if (ShouldGoBack(gap, dy, isOnTop()) && !collided && !isMovingBack) StartRoutine(MoveBack());

    if (gap > 0 && !collided)
        if (engine::Rigidbody2D* body = SliderBody()) {
            float y = horizontalSlider->transform()->position().y - ViewMiddle().y;
            float force = AvoidForce(d, s) + CorrectionForce(y, CameraHalfHeight());
            body->AddForce({0, force});
        }

    UpdateMotor(dt);
    UpdateKnuckles(d, s, dt);
}

void Finger::UpdateMotor(float dt) {
    engine::SliderJoint2D* slider = horizontalSlider.get();
    Finger* other = otherFinger.get();
    // While Recoil or MoveBack has the motor off, currentMotor keeps its speed, and easing goes on
    // from there afterwards.
    if (!slider || !slider->useMotor()) return;
    float a = slider->jointTranslation() * fingerDir;
    float b = 0;
    if (other && other->horizontalSlider)
        b = other->horizontalSlider->jointTranslation() * other->fingerDir;
    // Both advanced alike: the designed speed; the one ahead hurries on, the one behind slows.
    float p = engine::Mathf::Clamp01(((a - b) * 0.5f + 1) * 0.5f);
    // Equal progress gives p = 0.5 and a factor of 1. A lead of 2 or more gives 1.75, a lag of 2
    // or more gives 0.25.
    float target = originalMotor.motorSpeed * (p * 1.5f + 0.25f);
    // Closes part of the difference each step, 6% at a dt of 0.02, so the speed doesn't jump.
    currentMotor.motorSpeed += (target - currentMotor.motorSpeed) * engine::Mathf::Clamp01(dt * 3);
    slider->SetMotor(currentMotor);
}

void Finger::UpdateKnuckles(float d, float s, float dt) {
    float w = 0;
    // Knuckles bend only during a retreat, most at its start. With a positive angleMultiplier only
    // the lower finger bends, as s = 1 clamps the angle to 0.
    if (isMovingBack)
        w = (1 - movingBackLerp) * fingerDir * TipCloseness(d, angleInfluenceStartDist) *
            engine::Mathf::Clamp(-s * angleMultiplier, 0.0f, 90.0f);
    HingeSpring* first = hinges.empty() ? nullptr : hinges.front().get();
    engine::HingeJoint2D* firstJoint = first ? first->joint.get() : nullptr;
    if (!firstJoint) return;
    engine::JointAngleLimits2D limits = firstJoint->limits();
    // Only the limit on the bending side follows w; the other stays as read from the first joint.
    // The resulting pair goes to every hinge, so the first knuckle's range governs them all.
    if (fingerDir < 0)
        limits.min = w - kLimitSlack;
    else
        limits.max = w + kLimitSlack;
    // Target angles move at most 20 per second, 0.4 in a step of 0.02.
    const float maxStep = dt / 0.05f;
    for (auto& ref : hinges) {
        HingeSpring* spring = ref.get();
        if (!spring) continue;
        spring->targetAngle = engine::Mathf::MoveTowardsAngle(spring->targetAngle, w, maxStep);
        if (engine::HingeJoint2D* joint = spring->joint.get()) joint->SetLimits(limits);
    }
}

void Finger::Collide() {
    // Nothing here clears this flag, so after a hit FixedUpdate starts no retreat and adds no
    // vertical force.
    collided = true;
    StartRoutine(Recoil());
}

void Finger::SetCollidersEnabled(bool on) {
    for (auto& c : allColliders)
        if (c) c->SetEnabled(on);
}

void Finger::SetMotorEnabled(bool on) {
    if (engine::SliderJoint2D* slider = horizontalSlider.get()) slider->SetUseMotor(on);
}

engine::Routine Finger::Recoil() {
    SetMotorEnabled(false);
    // Only the finger from the left is shoved back; the other just stops.
    if (fingerDir <= 0) co_return;
    float lerp = 0;
    while (true) {
        lerp += engine::Time::fixedDeltaTime() / kRecoilSeconds;
        // The push falls evenly to zero over kRecoilSeconds. Without the clamp, a last step beyond
        // 1 would turn it around.
        float push = -fingerDir * hitForceMulti * (1 - engine::Mathf::Clamp01(lerp));
        for (auto& rb : allRigidbodies)
            if (rb) rb->AddForce({push, 0});
        co_await engine::FixedStep{};
        if (lerp >= 1) break;
    }
}

engine::Routine Finger::MoveBack() {
    movingBackLerp = 0;
    isMovingBack = true;
    // The upper finger leaves by the up path; at equal heights the down path is used.
    engine::BezierSplineComponent* path = isOnTop() ? moveUpSpline.get() : moveDownSpline.get();
    const engine::Vec3 start = transform()->position();
    const float W = HalfVisibleWidth();
    // Stretches the path sideways so that it fits the distance from the tip to its place in Start.
    // If that is 8 and splineInitialScale is 4, x is doubled; y and z are not scaled. It is worked
    // out before the loop, which moves the tip.
    const float xScale =
        splineInitialScale == 0
            ? 0.0f
            : std::fabs(-(TipPosition().x - ViewMiddle().x) - fingerDir * (W - startVisibility)) /
                  splineInitialScale;
    // Colliders go off so the finger can pass the other on its way, and the motor so it doesn't
    // drive against the path.
    SetCollidersEnabled(false);
    SetMotorEnabled(false);
    while (movingBackLerp < 1) {
        movingBackLerp += engine::Time::fixedDeltaTime() / kMoveBackSeconds;
        float e = easeInOutCubic(0, 1, movingBackLerp);
        engine::Vec3 p{0, 0, 0};
        // Without a path p stays zero: the finger is held at start while the time runs out.
        if (path) {
            engine::BezierSpline& spline = path->spline();
            p = spline.GetPointAtDistance(e * spline.length());
        }
        transform()->SetPosition(
            {start.x - p.x * xScale * fingerDir, start.y + p.y, start.z + p.z});
        // The path carries the finger: speed left from the approach would make the bodies
        // drift off it between the steps that place them.
        for (auto& rb : allRigidbodies)
            if (rb && rb->bodyType() == engine::RigidbodyType2D::Dynamic) {
                rb->SetVelocity({0, 0});
                rb->SetAngularVelocity(0);
            }
        co_await engine::FixedStep{};
    }
    // Motor and colliders stay off through this pause, so the next approach begins only after it.
    co_await engine::Seconds{kPauseAfterMoveBack};
    SetMotorEnabled(true);
    SetCollidersEnabled(true);
    isMovingBack = false;
    movingBackLerp = 1;
}

}  // namespace game
