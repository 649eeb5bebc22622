/*
 * Turns a pointer drag into a bend value between 0 and 1 and poses the puppet from it. Update
 * gathers the pointer state and hands it to Step, which handles grab, drag and release in that
 * order, then applies the fling, the pose and the threshold check. prevLerp keeps the last frame's
 * bend until the end of Step, because the release speed and the crossing speed are both measured
 * against it.
 */
#include "game/puppets/FromToPuppet.h"

#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "game/animation/AnimationTemplateInstance.h"
#include "game/camera/MainCamera.h"
#include "game/input/PhysicsTouchInput.h"
#include "game/puppets/PuppetPose.h"
#include "game/puppets/PuppetPoseUtils.h"

namespace game {

ENGINE_REGISTER(FromToPuppet)

void FromToPuppet::Reflect(engine::Reflector<FromToPuppet>& r) {
    r.Field("startPose", &FromToPuppet::startPose)
        .Field("endPose", &FromToPuppet::endPose)
        .Field("direction", &FromToPuppet::direction)
        .Field("interactCollider", &FromToPuppet::interactCollider)
        .Field("dist", &FromToPuppet::dist)
        .Field("downThresholdCrossedSound", &FromToPuppet::downThresholdCrossedSound)
        .Field("upThresholdCrossedSound", &FromToPuppet::upThresholdCrossedSound);
}

void FromToPuppet::Awake() {
    // Without a designer-set start pose, the pose the figure has at creation becomes bend 0.
    if (!startPose) {
        auto* pose = gameObject()->AddComponent<PuppetPose>();
        pose->SavePuppetPose(transform(), true);
        startPose = pose;
    }
}

void FromToPuppet::Start() {
    PointerManager::RegisterMouseOverSource(this);
    registered_ = true;
}

void FromToPuppet::OnDestroy() {
    // The manager was given this object's pointer in Start; the flag skips the removal if Start
    // never ran.
    if (registered_) PointerManager::UnregisterMouseOverSource(this);
    registered_ = false;
}

void FromToPuppet::Update() {
    Pointer pointer;
    pointer.screen = engine::Input::mousePosition();
    pointer.held = engine::Input::GetMouseButton(0);
    pointer.released = engine::Input::GetMouseButtonUp(0);
    if (engine::Collider2D* area = interactCollider.get())
        if (auto world = PhysicsTouchInput::WorldPoint(pointer.screen))
            pointer.over = area->OverlapPoint(*world);
    Step(pointer, engine::Time::deltaTime());
}

void FromToPuppet::Step(const Pointer& pointer, float frameTime) {
    mouseOverThisPuppet = pointer.over;
    // A button already held when the pointer moves onto the puppet also grabs it. Remembering the
    // present bend lets the drag continue from there without a jump.
    if (pointer.held && mouseOverThisPuppet && !touchActive) {
        touchActive = true;
        startPos = {pointer.screen.x, pointer.screen.y, 0};
        startLerp = lerp;
    }
    // The release frame is included so that the pointer's last travel still counts.
    if ((pointer.held || pointer.released) && touchActive) {
        engine::Vec3 moved = engine::Vec3{pointer.screen.x, pointer.screen.y, 0} - startPos;
        // Along the axis: the pointer's travel turned into the direction's frame.
        float angle = direction ? direction->rotation() * engine::Mathf::Deg2Rad : 0.0f;
        // Projects the travel onto the axis: at 0 degrees only x counts, at 90 degrees only y.
        float along = moved.x * std::cos(angle) + moved.y * std::sin(angle);
        lerpVelocity = 0;
        // With dist 50, a grab at bend 0.2 and 20 pixels along the axis give 0.6.
        lerp = engine::Mathf::Clamp01(startLerp + (dist != 0 ? along / dist : 0.0f));
    }
    if (pointer.released && touchActive) {
        touchActive = false;
        // A paused frame has no time to fling over.
        lerpVelocity = frameTime > 0 ? (lerp - prevLerp) / frameTime : 0.0f;
    }
    // The exact comparison works because Clamp01 returns 1 itself at the upper end. A fling that
    // reaches 1 further down is noticed in the next frame.
    if (!pointer.held && lerp == 1) FinishTemplate();

    // Exponential decay makes the loss independent of the frame rate: about 82% of the speed is
    // left after one second.
    lerpVelocity *= std::exp(-frameTime * damping);
    lerp = engine::Mathf::Clamp01(lerp + lerpVelocity * frameTime);
    if (startPose && endPose)
        PuppetPoseUtils::MoveToPoseLerp(*startPose, *endPose, lerp);
    else if (!endPose && !reportedNoEndPose_) {
        reportedNoEndPose_ = true;
        engine::Log::Error(DebugName() + ": no 'endPose' to bend toward");
    }

    CrossThreshold(frameTime);
    movedThisFrame = lerp != prevLerp;
    prevLerp = lerp;
}

void FromToPuppet::CrossThreshold(float frameTime) {
    // The two thresholds differ, so a bend hovering around 0.03 flips the picture once and must
    // return to 0 before it can flip back.
    bool up = !inverted && lerp >= upThreshold;
    bool down = inverted && lerp <= downThreshold;
    if (!up && !down) return;
    if (MainCamera* camera = MainCamera::instance()) camera->Invert();
    inverted = !inverted;
    float speed = frameTime > 0 ? std::fabs((lerp - prevLerp) / frameTime) : 0.0f;
    // Speeds up to 5 bends per second give 0 and from 20 on give 1; 12.5 gives 0.5, which makes
    // the sound's arguments 0.75 and 1.1.
    float n = engine::Mathf::Clamp01((speed - 5) / 15);
    SoundDefinition* sound = up ? upThresholdCrossedSound.get() : downThresholdCrossedSound.get();
    if (sound) sound->Play(gameObject(), 0.5f + 0.5f * n, 1 + 0.2f * n);
}

void FromToPuppet::FinishTemplate() {
    if (auto* instance = GetComponent<AnimationTemplateInstance>())
        instance->Finish();
    else if (!reportedNoInstance_) {
        reportedNoInstance_ = true;
        engine::Log::Error(DebugName() + ": fully bent, but no AnimationTemplateInstance to finish");
    }
}

}  // namespace game
