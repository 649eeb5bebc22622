/*
 * Turns a list of points into separate Box2D edge shapes, one per neighboring pair, so four points
 * give up to three segments.
 */
#include "engine/physics/EdgeCollider2D.h"

#include <box2d/box2d.h>
#include "engine/data/FieldTraits.h"
#include "engine/physics/PhysicsLimits.h"

namespace engine {

ENGINE_REGISTER(EdgeCollider2D)

void EdgeCollider2D::Reflect(Reflector<EdgeCollider2D>& r) {
    r.Field("points", &EdgeCollider2D::points_, FieldRange::Within(kMaxCoordinate));
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
    // Equal points skip the rebuild.
    if (points == points_) return;
    points_ = std::move(points);
    Rebuild();
}

void EdgeCollider2D::BuildShapes(const Affine2D& toBody) {
    if (points_.size() < 2) {
        WarnOnce(DebugName() + ": an edge needs at least 2 points, it has " +
                 std::to_string(points_.size()));
        return;
    }
    // Separate two-sided segments: Box2D's chains collide from one side only.
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        // The offset is in local space, so it is added before the transform to body space.
        Vec2 a = toBody.Apply(points_[i] + offset());
        Vec2 b = toBody.Apply(points_[i + 1] + offset());
        // Segments shorter than the slop, measured after the transform, are left out.
        if ((b - a).magnitude() < b2_linearSlop) continue;
        b2EdgeShape shape;
        shape.SetTwoSided(b2Vec2(a.x, a.y), b2Vec2(b.x, b.y));
        AddShape(shape);
    }
}

}  // namespace engine
