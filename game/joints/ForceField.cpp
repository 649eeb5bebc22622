/*
 * Pushes bodies while they touch the trigger: OnTriggerStay2D finds the collider's body, asks
 * Pushes whether it qualifies, and adds a force along the field's right axis. Nothing is
 * remembered between steps except whether the missing camera was reported.
 */
#include "game/joints/ForceField.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"

namespace game {

ENGINE_REGISTER(ForceField)

void ForceField::Reflect(engine::Reflector<ForceField>& r) {
    r.Field("force", &ForceField::force)
        .Field("ignoredRigidbodies", &ForceField::ignoredRigidbodies)
        .Field("onlyOutsideScreen", &ForceField::onlyOutsideScreen)
        .Field("inactiveInScreenRect", &ForceField::inactiveInScreenRect);
}

bool ForceField::Pushes(const engine::Rigidbody2D& body) const {
    // Compared by identity; an empty entry in the list matches no body.
    bool ignored = std::any_of(ignoredRigidbodies.begin(), ignoredRigidbodies.end(),
                               [&body](const auto& b) { return b.get() == &body; });
    if (ignored) return false;
    if (!onlyOutsideScreen) return true;
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        // Without a view nothing is known to be off screen: push nothing rather than all.
        if (!reportedNoCamera_) {
            // Mutable so that this const check can limit the error to one per field.
            reportedNoCamera_ = true;
            engine::Log::Error("ForceField on '" + gameObject()->path() +
                               "' finds no main camera: it pushes nothing");
        }
        return false;
    }
    // Judged by the body's position alone, not its extent. With the default rectangle, a body at
    // viewport (0.5, 0.5) is left alone and one at (1.2, 0.5) is pushed; one exactly on an edge
    // counts as outside.
    engine::Vec2 p = body.position();
    engine::Vec3 v = cam->WorldToViewportPoint({p.x, p.y, 0});
    const engine::Rect& r = inactiveInScreenRect;
    bool inside = v.x > r.x && v.x < r.x + r.width && v.y > r.y && v.y < r.y + r.height;
    return !inside;
}

void ForceField::OnTriggerStay2D(engine::Collider2D* other) {
    engine::Rigidbody2D* body = other ? other->attachedRigidbody() : nullptr;
    if (!body || !Pushes(*body)) return;
    engine::Vec3 right = transform()->right();
    // Normalized after dropping z, so an axis tilted out of the plane does not weaken the push.
    engine::Vec2 along = engine::Vec2{right.x, right.y}.normalized();
    body->AddForce(along * (force * engine::Time::kFixedDeltaTime));
}

}  // namespace game
