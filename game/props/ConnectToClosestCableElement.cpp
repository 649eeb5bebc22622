/*
 * Looks once, at Start, for the cable link nearest this object and makes that link's body the
 * connected body of the joint here. The cable must have its links by then, as the search is not
 * repeated. A missing joint, cable or link is logged and nothing is connected.
 */
#include "game/props/ConnectToClosestCableElement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/physics/Joint2D.h"
#include "game/props/Cable.h"
#include "game/props/CableItem.h"
#include "game/props/CableLinks.h"

namespace game {

ENGINE_REGISTER(ConnectToClosestCableElement)

void ConnectToClosestCableElement::Reflect(engine::Reflector<ConnectToClosestCableElement>& r) {
    r.Field("cable", &ConnectToClosestCableElement::cable);
}

void ConnectToClosestCableElement::Start() {
    const std::string who = "ConnectToClosestCableElement " + gameObject()->path();
    auto* joint = GetComponent<engine::Joint2D>();
    if (!joint) {
        engine::Log::Error(who + ": no joint on its object");
        return;
    }
    // Null both for an unset cable and for one without links.
    CableItem* link = cable ? ClosestCableElement(*cable, transform()->position()) : nullptr;
    if (!link) {
        engine::Log::Error(who + (cable ? ": the cable has no links" : ": cable is not set"));
        return;
    }
    joint->SetConnectedBody(link->rb2d.get());
}

}  // namespace game
