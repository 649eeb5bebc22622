/*
 * Registers the rectangle collider and hands its four corners, in the body's frame, to
 * Collider2D's polygon building.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/data/FieldTraits.h"
#include "engine/physics/PhysicsLimits.h"

namespace engine {

ENGINE_REGISTER(BoxCollider2D)

void BoxCollider2D::Reflect(Reflector<BoxCollider2D>& r) {
    r.Field("size", &BoxCollider2D::size_, FieldRange::Between(0, kMaxCoordinate));
}

void BoxCollider2D::SetSize(Vec2 size) {
    if (size == size_) return;
    size_ = size;
    Rebuild();
}

void BoxCollider2D::BuildShapes(const Affine2D& toBody) {
    Vec2 c = offset(), h = size_ * 0.5f;
    // Corners are transformed one by one, so rotation, uneven scale and mirroring carry over. Size
    // (2, 1) without offset spans (-1, -0.5) to (1, 0.5) before that.
    Vec2 corners[4] = {toBody.Apply({c.x - h.x, c.y - h.y}), toBody.Apply({c.x + h.x, c.y - h.y}),
                       toBody.Apply({c.x + h.x, c.y + h.y}), toBody.Apply({c.x - h.x, c.y + h.y})};
    AddPolygon(corners);
}

}  // namespace engine
