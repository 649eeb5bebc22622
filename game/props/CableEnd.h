// On a cable's end item (a plug, a socket housing): names the point where the drawn cable
// meets the item, which need not be the body's origin or its hinge.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

class CableEnd : public engine::Component {
    ENGINE_CLASS(CableEnd, engine::Component)
public:
    // Where the curve meets the item. Unset, a child named kDefaultPointName is taken when
    // there is one, else the item itself.
    static constexpr const char* kDefaultPointName = "plug-connection-circle";
    engine::Ref<engine::Transform> visualConnectionPoint;

    static void Reflect(engine::Reflector<CableEnd>& r);
    // The point the curve goes to: visualConnectionPoint, the default child, or the item.
    engine::Transform* ConnectionPoint() const;
};

}  // namespace game
