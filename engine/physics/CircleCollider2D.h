// A circle collider of `radius` around `offset` (local space). Under an uneven scale the
// circle stays round, with the larger of the two scales.
#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D final : public Collider2D {
    ENGINE_CLASS(CircleCollider2D, Collider2D)
public:
    static void Reflect(Reflector<CircleCollider2D>& r);
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    void BuildShapes(const Affine2D& toBody) override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
