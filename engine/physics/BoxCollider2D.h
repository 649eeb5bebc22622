// A rectangle collider of `size` centred on `offset` (local space).
#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D final : public Collider2D {
    ENGINE_CLASS(BoxCollider2D, Collider2D)
public:
    static void Reflect(Reflector<BoxCollider2D>& r);
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);

protected:
    void BuildShapes(const Affine2D& toBody) override;

private:
    Vec2 size_{1, 1};
};

}  // namespace engine
