/*
 * Holds one link of a cable still by making its body kinematic at a recorded pose. Start picks the
 * link and records the pose, and Pin applies it then and on each later enable. The started flag
 * keeps OnEnable and OnDisable idle until there is a pose to use.
 */
#include "game/props/FixedCable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/FieldTraits.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/props/Cable.h"
#include "game/props/CableItem.h"
#include "game/props/CableLinks.h"

namespace game {

ENGINE_REGISTER(FixedCable)

void FixedCable::Reflect(engine::Reflector<FixedCable>& r) {
    r.Field("cable", &FixedCable::cable);
}

void FixedCable::Start() {
    CableItem* link = cable ? ClosestCableElement(*cable, transform()->position()) : nullptr;
    if (!link) {
        engine::Log::Error("FixedCable " + gameObject()->path() +
                           (cable ? ": the cable has no links to pin" : ": cable is not set"));
        return;
    }
    closestElement = link->transform();
    closestElemenPos = link->transform()->position();
    closestElemenRot = link->transform()->rotation();
    started = true;
    Pin();
}

void FixedCable::OnEnable() {
    if (started) Pin();
}

void FixedCable::OnDisable() {
    if (!started || !closestElement) return;
    if (auto* body = closestElement->gameObject()->GetComponent<engine::Rigidbody2D>())
        body->SetBodyType(engine::RigidbodyType2D::Dynamic);
}

void FixedCable::Pin() {
    engine::Transform* link = closestElement.get();
    if (!link) return;
    auto* body = link->gameObject()->GetComponent<engine::Rigidbody2D>();
    if (body) {
        body->SetBodyType(engine::RigidbodyType2D::Kinematic);
        // A kinematic body still moves by its velocity, so leftover speed would carry the link off
        // its place.
        body->SetVelocity({0, 0});
        body->SetAngularVelocity(0);
    }
    link->SetPositionAndRotation(closestElemenPos, closestElemenRot);
    if (body) {
        // Body and transform get the same pose, so neither can pull the other back to an older
        // one.
        body->SetPosition(closestElemenPos.xy());
        body->SetRotation(closestElemenRot);
    }
}

}  // namespace game
