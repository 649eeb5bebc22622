/*
 * Tracks whether the puppet lies on a target and ends its physical phase when the button is
 * released there. The enter and exit handlers share entered, which pairs each effect with its
 * undoing; ended, set on release, keeps the effects in place afterwards.
 */
#include "game/scenes/PuppetTrigger.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/data/FieldTraits.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/camera/MainCamera.h"
#include "game/puppets/PhysicalPuppet.h"

namespace game {

ENGINE_REGISTER(PuppetTrigger)

void PuppetTrigger::Reflect(engine::Reflector<PuppetTrigger>& r) {
    r.Field("triggerObjects", &PuppetTrigger::triggerObjects)
        .Field("triggerEnterSound", &PuppetTrigger::triggerEnterSound)
        .Field("triggerExitSound", &PuppetTrigger::triggerExitSound)
        .Field("enableOnEnter", &PuppetTrigger::enableOnEnter)
        .Field("invertOnEnter", &PuppetTrigger::invertOnEnter);
}

void PuppetTrigger::Start() {
    if (engine::GameObject* marker = enableOnEnter.get()) marker->SetActive(false);
}

bool PuppetTrigger::IsTarget(const engine::Collider2D* other) const {
    if (!other) return false;
    // A collider may sit on a child of the object that carries the body, so both objects are
    // compared with the list.
    const engine::GameObject* own = other->gameObject();
    const engine::Rigidbody2D* body = other->attachedRigidbody();
    const engine::GameObject* bodyObject = body ? body->gameObject() : nullptr;
    return std::any_of(triggerObjects.begin(), triggerObjects.end(), [&](const auto& ref) {
        const engine::GameObject* o = ref.get();
        return o && (o == own || o == bodyObject);
    });
}

void PuppetTrigger::OnTriggerEnter2D(engine::Collider2D* other) {
    // While entered is set, another collider of the target is ignored; a second Invert would upset
    // the pairing with the one on exit.
    if (entered || !(ended || IsTarget(other))) return;
    if (invertOnEnter)
        if (MainCamera* camera = MainCamera::instance()) camera->Invert();
    if (engine::GameObject* marker = enableOnEnter.get()) marker->SetActive(true);
    if (SoundDefinition* sound = triggerEnterSound.get()) sound->Play(other->gameObject());
    entered = true;
}

void PuppetTrigger::OnTriggerExit2D(engine::Collider2D* other) {
    if (!entered) return;
    // After a release on the target the flipped view and the marker stay, and no exit sound plays;
    // only entered is cleared.
    if (!ended) {
        if (invertOnEnter)
            if (MainCamera* camera = MainCamera::instance()) camera->Invert();
        if (engine::GameObject* marker = enableOnEnter.get()) marker->SetActive(false);
        if (SoundDefinition* sound = triggerExitSound.get())
            if (other) sound->Play(other->gameObject());
    }
    entered = false;
}

void PuppetTrigger::Update() {
    if (engine::Input::GetMouseButtonUp(0)) OnButtonUp();
}

void PuppetTrigger::OnButtonUp() {
    // A release away from the targets changes nothing, so the puppet can be picked up and dropped
    // again.
    if (!entered) return;
    ended = true;
    if (auto* puppet = GetComponent<PhysicalPuppet>()) puppet->FinishPhysics(kFinishSeconds);
}

}  // namespace game
