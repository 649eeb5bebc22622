/*
 * Moves this object in step with another object's sprite animation. Start snaps it to the legs'
 * position and subscribes to the controller's move event; OnMove then adds each frame's offset to
 * targetPos and writes the result to the transform. OnDestroy drops the subscription.
 */
#include "game/puppets/FollowLegs.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "game/animation/SpriteAnimationControllerBase.h"
#include "game/animation/SpriteAnimationFrame.h"
#include "game/animation/SpriteAnimationRenderer.h"

namespace game {

ENGINE_REGISTER(FollowLegs)

void FollowLegs::Reflect(engine::Reflector<FollowLegs>& r) {
    r.Field("animationRenderer", &FollowLegs::animationRenderer)
        .Field("chest", &FollowLegs::chest);
}

void FollowLegs::Start() {
    SpriteAnimationRenderer* legs = animationRenderer.get();
    if (!legs) {
        engine::Log::Error(DebugName() + ": no animationRenderer of the legs to follow");
        return;
    }
    targetPos = legs->transform()->position();
    transform()->SetPosition(targetPos);
    if (engine::Rigidbody2D* c = chest.get()) c->transform()->SetPosition(targetPos);
    if (SpriteAnimationControllerBase* controller = legs->controller.get())
        moveId_ = controller->OnMove.Add([this](const SpriteAnimationFrame& f) { OnMove(f); });
}

void FollowLegs::OnDestroy() {
    SpriteAnimationRenderer* legs = animationRenderer.get();
    // The handler captures this object's raw pointer, so it must be removed before the object
    // goes. An id of 0 means that nothing was subscribed.
    if (SpriteAnimationControllerBase* c = legs ? legs->controller.get() : nullptr)
        if (moveId_) c->OnMove.Remove(moveId_);
    moveId_ = 0;
}

void FollowLegs::OnMove(const SpriteAnimationFrame& frame) {
    // A frame without a drawing has no pixels-per-unit: it moves nothing.
    if (const engine::Sprite* drawing = frame.drawing()) {
        const float p = drawing->pixelsPerUnit();
        // Offsets are in pixels: 50 at 100 pixels per unit moves the target by 0.5 units. The sum
        // is kept in targetPos, so any displacement of the transform in between is overwritten,
        // not carried along.
        if (p > 0) targetPos = targetPos + engine::Vec3{frame.offset.x / p, frame.offset.y / p, 0};
    }
    transform()->SetPosition(targetPos);
}

}  // namespace game
