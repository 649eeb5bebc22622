// Marks where a cable is fastened to a puppet: the cable's joint is anchored on
// `connectionBody` at the place of `connectionPoint`, in the body's local space.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {
class Rigidbody2D;
class Transform;
}  // namespace engine

namespace game {

class PuppetCableConnectionPoint : public engine::Component {
    ENGINE_CLASS(PuppetCableConnectionPoint, engine::Component)
public:
    engine::Ref<engine::Rigidbody2D> connectionBody;
    engine::Ref<engine::Transform> connectionPoint;

    static void Reflect(engine::Reflector<PuppetCableConnectionPoint>& r);

    // connectionPoint's place in connectionBody's local space (its own origin when either is
    // unset), ready to be a joint anchor.
    engine::Vec2 LocalAnchor() const;
};

}  // namespace game
