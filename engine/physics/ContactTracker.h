// Turns the physics world's contacts into enter/stay/exit calls (internal). After each step
// it gathers every touching pair of colliders (Box2D's contacts, plus trigger overlaps of
// kinematic bodies with static and kinematic ones, which Box2D never reports), compares
// them with the pairs of the previous step and calls the components of both sides.
#pragma once
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>
#include "engine/core/Ref.h"
#include "engine/physics/Collision2D.h"

class b2Contact;
class b2World;
class b2Fixture;

namespace engine {

class Collider2D;
class Rigidbody2D;
class CollisionMatrix;

class ContactTracker {
public:
    // Box2D's begin callback, made during the step before the impact is resolved: keeps
    // the bodies' relative velocity for the enter call.
    void OnBeginContact(b2Contact* contact);
    // After a step: finds this step's touching pairs and queues their calls.
    void Gather(b2World& world, std::span<Rigidbody2D* const> bodies,
                const CollisionMatrix& matrix);
    // Makes the queued calls.
    void Dispatch();
    // A collider is leaving the world (deactivated, disabled, destroyed, or its body left):
    // each of its pairs that had entered gets its exit now, on the other side only.
    // Queued: FlushLeaving makes the calls, once everything that leaves has left.
    void ColliderLeaving(Collider2D* collider);
    void FlushLeaving();
    void Clear();
    size_t pairCount() const { return pairs_.size(); }

private:
    struct Key {
        uint64_t a = 0, b = 0;  // instance ids, a < b
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<uint64_t>()(k.a * 1000003u ^ k.b);
        }
    };
    enum class Call { Enter, Stay, Exit };
    struct Pair {
        Ref<Collider2D> a, b;
        uint64_t serial = 0;
        uint32_t seenStep = 0;
        bool trigger = false;
        bool entered = false;
        bool hasImpact = false;
        Vec2 impact;            // b's velocity minus a's when they met
        uint32_t viewStep = 0;  // the step `view` was filled in
        Collision2D view;       // seen from a
    };
    struct Queued {
        Key key;
        uint64_t serial = 0;
        Call call = Call::Enter;
        bool trigger = false;
        Ref<Collider2D> a, b;
        const Collider2D* leaving = nullptr;  // this side hears nothing
        Collision2D view;
    };

    static Key MakeKey(Collider2D* x, Collider2D* y, bool* swapped);
    Pair& Touch(Collider2D* x, Collider2D* y, bool trigger);
    void FillFromContact(Pair& p, b2Contact* contact);
    void DispatchOne(const Queued& q);
    // The exit call that ends an entered pair.
    static Queued ExitOf(const Key& key, const Pair& p);

    std::unordered_map<Key, Pair, KeyHash> pairs_;
    std::vector<Queued> queue_;
    std::vector<Queued> dispatching_;
    std::vector<Queued> leaving_;
    std::vector<Key> ended_;
    uint32_t step_ = 0;
    uint64_t nextSerial_ = 1;
};

}  // namespace engine
