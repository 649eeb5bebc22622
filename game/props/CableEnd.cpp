#include "game/props/CableEnd.h"

#include "engine/data/FieldTraits.h"

namespace game {

ENGINE_REGISTER(CableEnd)

void CableEnd::Reflect(engine::Reflector<CableEnd>& r) {
    r.Field("visualConnectionPoint", &CableEnd::visualConnectionPoint);
}

engine::Transform* CableEnd::ConnectionPoint() const {
    if (engine::Transform* t = visualConnectionPoint.get()) return t;
    // There is no editor to fill the field when the component is added, so the default
    // child is looked up when the field was left empty.
    if (engine::Transform* child = transform()->Find(kDefaultPointName)) return child;
    return transform();
}

}  // namespace game
