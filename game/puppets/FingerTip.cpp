/*
 * Filters the physics contacts of a fingertip and passes the one that counts to both fingers and
 * the controller. Start looks up the owning finger and the controller among the ancestors, and
 * either may be missing.
 */
#include "game/puppets/FingerTip.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldTraits.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "game/animation/SimpleSpriteAnimationPlayer.h"
#include "game/puppets/Finger.h"
#include "game/puppets/FingerController.h"

namespace game {

ENGINE_REGISTER(FingerTip)

void FingerTip::Reflect(engine::Reflector<FingerTip>& r) {
    r.Field("ignoreCollision", &FingerTip::ignoreCollision)
        .Field("collisionSound", &FingerTip::collisionSound);
}

void FingerTip::Start() {
    finger = GetComponentInParent<Finger>();
    controller = GetComponentInParent<FingerController>();
}

void FingerTip::OnCollisionEnter2D(const engine::Collision2D& collision) {
    Finger* own = finger.get();
    FingerController* control = controller.get();
    // control->collided is set by the last call below, so with a shared controller the other tip's
    // callback for the same contact stops here.
    if (ignoreCollision || (control && control->collided) || (own && own->isMovingBack)) return;
    if (collision.contactCount < 1) return;
    const engine::ContactPoint2D& contact = collision.GetContact(0);
    // Tip against tip only: a tip brushing the other finger's knuckles is no touch.
    if (!dynamic_cast<engine::CircleCollider2D*>(contact.collider) ||
        !dynamic_cast<engine::CircleCollider2D*>(contact.otherCollider))
        return;
    if (SoundDefinition* sound = collisionSound.get()) sound->Play(gameObject());
    if (auto* flash = GetComponent<SimpleSpriteAnimationPlayer>()) flash->Play();
    if (own) own->Collide();
    // The other finger is told from here because its own tip's callback may be refused; the
    // comparison keeps one finger from colliding twice.
    if (Finger* other = contact.collider->GetComponentInParent<Finger>())
        if (other != own) other->Collide();
    if (control) control->Collide();
}

}  // namespace game
