#include "game/core/LockFirstFrame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

ENGINE_REGISTER(LockFirstFrame)

void LockFirstFrame::Reflect(engine::Reflector<LockFirstFrame>&) {}

void LockFirstFrame::Awake() {
    engine::Rigidbody2D* body = GetComponent<engine::Rigidbody2D>();
    if (!body) {
        engine::Log::Error("LockFirstFrame on '" + gameObject()->path() +
                           "': the object has no Rigidbody2D to hold");
        engine::Destroy(this);
        return;
    }
    // A kinematic or static body already stays where the scene put it; making it dynamic
    // afterwards would set it moving.
    if (body->bodyType() != engine::RigidbodyType2D::Dynamic) {
        engine::Destroy(this);
        return;
    }
    body_ = body;
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
}

void LockFirstFrame::Start() {
    // Set only for a body this lock holds: a lock that removed itself can still get its Start
    // (removal waits for the end of the frame) and must not touch the body then.
    if (!body_) return;
    StartRoutine(Release());
}

engine::Routine LockFirstFrame::Release() {
    co_await engine::NextFrame{};
    if (engine::Rigidbody2D* body = body_.get())
        body->SetBodyType(engine::RigidbodyType2D::Dynamic);
}

}  // namespace game
