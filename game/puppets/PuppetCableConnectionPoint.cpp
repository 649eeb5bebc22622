/*
 * Turns a marked place on a puppet into an anchor point in the space of the body that a cable's
 * joint holds on to.
 */
#include "game/puppets/PuppetCableConnectionPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

ENGINE_REGISTER(PuppetCableConnectionPoint)

void PuppetCableConnectionPoint::Reflect(engine::Reflector<PuppetCableConnectionPoint>& r) {
    r.Field("connectionBody", &PuppetCableConnectionPoint::connectionBody)
        .Field("connectionPoint", &PuppetCableConnectionPoint::connectionPoint);
}

engine::Vec2 PuppetCableConnectionPoint::LocalAnchor() const {
    engine::Rigidbody2D* body = connectionBody.get();
    engine::Transform* point = connectionPoint.get();
    if (!body || !point) return {};
    // Computed from both live transforms on each call, so the anchor changes if the point has
    // moved relative to the body.
    const engine::Vec3 local = body->transform()->InverseTransformPoint(point->position());
    return {local.x, local.y};
}

}  // namespace game
