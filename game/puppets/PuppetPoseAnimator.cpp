#include "game/puppets/PuppetPoseAnimator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/input/PhysicsGrabObject.h"
#include "game/input/PhysicsTouchInput.h"
#include "game/puppets/PhysicalPuppet.h"
#include "game/puppets/PuppetPose.h"
#include "game/puppets/PuppetPoseUtils.h"

namespace game {

ENGINE_REGISTER(PuppetPoseAnimator)

void PuppetPoseAnimator::Reflect(engine::Reflector<PuppetPoseAnimator>&) {}

engine::RoutineHandle PuppetPoseAnimator::AnimateToPose(PhysicalPuppet* puppet, float moveTime,
                                                        engine::Ease ease) {
    return StartRoutine(AnimateToPoseRoutine(puppet, moveTime, ease));
}

engine::Routine PuppetPoseAnimator::AnimateToPoseRoutine(PhysicalPuppet* puppet, float moveTime,
                                                         engine::Ease ease) {
    if (!puppet || !puppet->endPose) co_return;
    moveTime = std::max(0.0f, moveTime);
    engine::Ref<PuppetPose> end = puppet->endPose;
    // The posture the blend starts from.
    engine::Ref<PuppetPose> current = puppet->gameObject()->AddComponent<PuppetPose>();
    current->SavePuppetPose(*puppet);
    // The bodies follow the blend instead of the physics. A touch that holds one lets go
    // first: its spring would tie two kinematic bodies together, which the physics cannot
    // solve (the bodies end up nowhere), and a blend is no longer the player's to pull.
    std::vector<engine::Rigidbody2D*> bodies;
    for (const auto& t : current->transforms)
        if (t)
            if (auto* body = t->gameObject()->GetComponent<engine::Rigidbody2D>())
                bodies.push_back(body);
    for (const auto& [touch, grab] : PhysicsTouchInput::grabObjectsDict) {
        engine::SpringJoint2D* joint = grab ? grab->joint.get() : nullptr;
        if (joint && std::find(bodies.begin(), bodies.end(), joint->connectedBody()) != bodies.end())
            grab->SendReleaseEvent();
    }
    for (engine::Rigidbody2D* body : bodies) {
        body->SetKinematic(true);
        body->SetVelocity({});
        body->SetAngularVelocity(0);
    }
    engine::Tween::CancelAll(gameObject());
    auto apply = [current, end](float value) {
        if (current && end) PuppetPoseUtils::MoveToPoseLerp(*current, *end, value);
    };
    blend_ = engine::Tween::Value(gameObject(), 0, 1, moveTime).SetEase(ease).OnUpdate(apply);
    co_await engine::Seconds{moveTime};
    // The tween may still owe its last step this frame (tweens run after routines): end on
    // the pose exactly before anyone is told the puppet is back.
    blend_.Cancel();
    apply(1);
    if (current) engine::Destroy(current.get());
}

}  // namespace game
