// What the physics world tells components about a contact. Seen from the component's own
// collider: `collider` is the one it touched, `otherCollider` its own (the names of the
// familiar 2D API the game is written against).
#pragma once
#include <array>
#include "engine/core/Vector.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;

struct ContactPoint2D {
    Vec2 point;            // world position of the contact
    Vec2 normal;           // unit, from the touched collider toward the own one
    float separation = 0;  // negative while the shapes overlap
    float normalImpulse = 0;
    float tangentImpulse = 0;
    Vec2 relativeVelocity;                // touched body's point velocity minus the own one's, here
    Collider2D* collider = nullptr;       // the touched collider
    Collider2D* otherCollider = nullptr;  // the own collider
    Rigidbody2D* rigidbody = nullptr;     // body of the touched collider (null: static scenery)
    Rigidbody2D* otherRigidbody = nullptr;
};

struct Collision2D {
    // A manifold has at most two points; they live inline, so a contact call allocates nothing.
    static constexpr int kMaxContacts = 2;

    Collider2D* collider = nullptr;       // the touched collider
    Collider2D* otherCollider = nullptr;  // the own collider
    Rigidbody2D* rigidbody = nullptr;     // the touched collider's body, null for static scenery
    Rigidbody2D* otherRigidbody = nullptr;
    // The touched body's velocity minus the own one's, at the first contact point. For an
    // enter call it is taken before the step resolved the impact, so it says how hard the
    // bodies met; for stay and exit calls it is the velocity after the step.
    Vec2 relativeVelocity;
    int contactCount = 0;
    std::array<ContactPoint2D, kMaxContacts> contacts{};

    const ContactPoint2D& GetContact(int index) const { return contacts[index]; }
    GameObject* gameObject() const;  // the touched collider's object
};

}  // namespace engine
