// A polygon collider through `points` (local space, moved by `offset`), in either winding.
// A convex polygon of up to 8 points is one shape; any other simple polygon is cut into
// triangles.
#pragma once
#include <vector>
#include "engine/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D final : public Collider2D {
    ENGINE_CLASS(PolygonCollider2D, Collider2D)
public:
    static void Reflect(Reflector<PolygonCollider2D>& r);
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);

protected:
    void BuildShapes(const Affine2D& toBody) override;

private:
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
