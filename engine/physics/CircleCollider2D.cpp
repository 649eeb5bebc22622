/*
 * Registers the circle collider and turns its radius and offset into one Box2D circle, rebuilt
 * when SetRadius changes the radius.
 */
#include "engine/physics/CircleCollider2D.h"

#include <box2d/box2d.h>
#include <algorithm>
#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "engine/physics/PhysicsLimits.h"

namespace engine {

ENGINE_REGISTER(CircleCollider2D)

void CircleCollider2D::Reflect(Reflector<CircleCollider2D>& r) {
    r.Field("radius", &CircleCollider2D::radius_, FieldRange::Between(0, kMaxCoordinate));
}

void CircleCollider2D::SetRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    Rebuild();
}

void CircleCollider2D::BuildShapes(const Affine2D& toBody) {
    // The lengths of the two transformed axes are the scales: 2 and 3 with radius 0.5 give 1.5.
    float scale =
        std::max(Vec2(toBody.a, toBody.b).magnitude(), Vec2(toBody.c, toBody.d).magnitude());
    float r = radius_ * scale;
    // Written as a negation so that a NaN radius is left out too.
    if (!(r > 0)) {
        WarnOnce(DebugName() + ": a circle of radius " + std::to_string(r) +
                 " is left out of the physics world");
        return;
    }
    Vec2 c = toBody.Apply(offset());
    b2CircleShape shape;
    shape.m_p.Set(c.x, c.y);
    shape.m_radius = r;
    AddShape(shape);
}

}  // namespace engine
