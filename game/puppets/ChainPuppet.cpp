/*
 * Switches a set of flip-book players on or off each frame. Awake collects the players and the
 * figure, Update tests the pointer against the collider, and Step joins that result with the
 * figure's movement.
 */
#include "game/puppets/ChainPuppet.h"

#include "engine/data/FieldTraits.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "game/animation/SimpleSpriteAnimationPlayer.h"
#include "game/input/PhysicsTouchInput.h"
#include "game/puppets/FromToPuppet.h"

namespace game {

ENGINE_REGISTER(ChainPuppet)

void ChainPuppet::Reflect(engine::Reflector<ChainPuppet>& r) {
    r.Field("interactCollider", &ChainPuppet::interactCollider);
}

void ChainPuppet::Awake() {
    spritePlayers.clear();
    for (auto* player : GetComponentsInChildren<SimpleSpriteAnimationPlayer>(true))
        spritePlayers.emplace_back(player);
    puppet = GetComponent<FromToPuppet>();
}

void ChainPuppet::Start() {
    PointerManager::RegisterMouseOverSource(this);
    registered_ = true;
}

void ChainPuppet::OnDestroy() {
    // There is a registration to undo only once Start has run.
    if (registered_) PointerManager::UnregisterMouseOverSource(this);
    registered_ = false;
}

void ChainPuppet::Update() {
    // With no collider, or no world point for the pointer, it counts as outside.
    bool over = false;
    if (engine::Collider2D* area = interactCollider.get())
        if (auto world = PhysicsTouchInput::WorldPoint(engine::Input::mousePosition()))
            over = area->OverlapPoint(*world);
    Step(over, engine::Input::GetMouseButton(0));
}

void ChainPuppet::Step(bool over, bool held) {
    mouseOver = over;
    FromToPuppet* figure = puppet.get();
    // A moving figure is enough by itself; the pointer must be over the chain with button 0 down.
    bool run = (figure && figure->movedThisFrame) || (mouseOver && held);
    for (auto& player : spritePlayers)
        if (player) player->SetEnabled(run);
}

}  // namespace game
