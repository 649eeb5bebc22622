// An open line of segments through `points` (local space, moved by `offset`). It has no
// inside: it collides from both sides and never contains a point.
#pragma once
#include <vector>
#include "engine/physics/Collider2D.h"

namespace engine {

class EdgeCollider2D final : public Collider2D {
    ENGINE_CLASS(EdgeCollider2D, Collider2D)
public:
    static void Reflect(Reflector<EdgeCollider2D>& r);
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);

protected:
    void BuildShapes(const Affine2D& toBody) override;

private:
    std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace engine
