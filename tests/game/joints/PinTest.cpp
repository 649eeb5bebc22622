// Pins: how a new pin lies, the knock and the dust that grow with the impact, every contact
// a drop, the throw that keeps the finger's velocity, and contacts forwarded from a body
// below the pin's object.
#include <cmath>
#include "engine/core/Find.h"
#include "engine/core/Mathf.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/SoundInstance.h"
#include "game/joints/CollisionForwarder2D.h"
#include "game/joints/Pin.h"
#include "game/joints/PinPhysics.h"
#include "game/props/PlugTestSupport.h"

using namespace engine;
using game::Pin;

namespace {

// The fixture builds pins by hand: a disc body with a sprite and a dust emitter as children, a
// floor to drop them on, and a way to find the sound a pin made. Tests give the body a velocity
// and step until the first contact.
class PinTest : public plugtest::PlugTest {
protected:
    // A pin on a disc body with a sprite and a dust emitter below it.
    Pin* MakePin(const char* name, Vec2 at, bool withSound = true) {
        Rigidbody2D* body = Disc(name, at, 0.15f);
        GameObject* go = body->gameObject();
        // The object stays off until its children, body and sound are in place, so the pin wakes
        // with everything it looks for.
        go->SetActive(false);
        GameObject::Create("Sprite", go->transform())->AddComponent<SpriteRenderer>();
        auto* dust = GameObject::Create("Dust", go->transform())->AddComponent<ParticleSystem>();
        // World space lets the tests compare particle positions with the floor directly.
        dust->simulationSpace = ParticleSimulationSpace::World;
        // With no steady emission, whatever particles there are come from an impact, and they can
        // be counted.
        dust->emissionRate = 0;
        auto* pin = go->AddComponent<Pin>();
        pin->physicObj = body;
        if (withSound) pin->collisionSound.asset = knock;
        go->SetActive(true);
        return pin;
    }
    // The floor's top is at y = -0.5. A pin of radius 0.15 placed at -0.3 therefore starts 0.05
    // above it.
    Rigidbody2D* Floor() { return Box("Floor", {0, -1}, {20, 1}, 0, RigidbodyType2D::Static); }
    // The knock playing at the pin's body, if any.
    game::SoundInstance* KnockOf(const Pin* pin) {
        // A sound is matched by the transform it belongs to, so knocks of other pins are passed
        // over.
        for (auto* s : FindObjectsOfType<game::SoundInstance>())
            if (s->owner.get() == pin->physicObj->transform()) return s;
        return nullptr;
    }
    // Steps until the pin has touched something (at most a second).
    void UntilDropped(const Pin* pin) {
        // The wait may end without a contact, so callers have to check for the drop themselves.
        for (int i = 0; i < 50 && !pin->dropped; ++i) Steps(1);
    }

    game::SoundDefinition* knock = Probe("pin-knock-probe");
};

TEST_F(PinTest, ANewPinLiesAtAWholeDegreeWithItsMassLowAndLowerPinsInFront) {
    Pin* high = MakePin("High", {0, 1.2345f});
    Pin* low = MakePin("Low", {1, -0.5f});
    for (Pin* pin : {high, low}) {
        float r = pin->physicObj->transform()->rotation();
        EXPECT_EQ(r, std::round(r)) << "a whole degree";
        EXPECT_EQ(pin->physicObj->centerOfMass(), Pin::kCenterOfMass);
        EXPECT_NE(pin->particles.get(), nullptr) << "the dust emitter among its children";
        EXPECT_FALSE(pin->dropped) << "never touched anything";
    }
    Frame();
    // The order is the height times -1000, rounded: 1.2345 gives -1235 and -0.5 gives 500. The
    // higher number is drawn in front.
    EXPECT_EQ(high->GetComponentInChildren<SpriteRenderer>()->sortingOrder, -1235);
    EXPECT_EQ(low->GetComponentInChildren<SpriteRenderer>()->sortingOrder, 500);
}

TEST_F(PinTest, TheKnockAndTheDustGrowWithTheImpact) {
    // The expected volumes follow 0.1 + 0.03 × speed, so 0.9 gives 0.127. At 30 the sum reaches 1
    // and stays there for harder knocks.
    EXPECT_NEAR(Pin::KnockVolume(0.9f), 0.127f, 1e-6f);
    EXPECT_EQ(Pin::KnockVolume(30), 1);
    EXPECT_EQ(Pin::KnockVolume(75), 1);

    Floor();
    struct Case {
        float speed;
        int dust;
        float volume;
    };
    // The dust count is the whole part of the speed, so 0.9 gives none and 5.5 gives 5. Unlike the
    // volume it does not stop at 30: 40.5 still gives 40.
    for (Case c : {Case{0.9f, 0, 0.127f}, Case{5.5f, 5, 0.265f}, Case{40.5f, 40, 1}}) {
        SCOPED_TRACE(c.speed);
        Pin* pin = MakePin("Pin", {0, -0.3f});
        pin->physicObj->SetVelocity({0, -c.speed});
        UntilDropped(pin);
        ASSERT_TRUE(pin->dropped);
        EXPECT_EQ(pin->particles->particleCount(), c.dust);
        game::SoundInstance* sound = KnockOf(pin);
        ASSERT_NE(sound, nullptr) << "every contact knocks, the softest too";
        EXPECT_NEAR(sound->normalizedVolume(), c.volume, 0.01f);
        // In the softest case there are no particles and this loop checks nothing; the count above
        // covers that case.
        for (const Particle& p : pin->particles->particles()) {
            EXPECT_EQ(p.color, Color::Black());
            EXPECT_GE(p.size, 0.01f);
            EXPECT_LE(p.size, 0.02f);
            EXPECT_GE(p.startLifetime, 0.1f);
            EXPECT_LE(p.startLifetime, 0.3f);
            EXPECT_LT(std::fabs(p.position.y + 0.5f), 0.1f) << "born on the floor's top";
            EXPECT_EQ(p.position.z, 0);
        }
        // The next pin starts in the same spot, so this one has to go first or the two would
        // overlap.
        DestroyImmediate(pin->gameObject());
    }
}

TEST_F(PinTest, EveryContactIsADropThatMovesTheLastCollisionPosition) {
    Floor();
    // The wall's face is at x = 2.75, so a pin of radius 0.15 meets it with its centre near 2.6. A
    // drop beyond 2.4 can thus be told from landings on the way.
    Box("Wall", {3, 0}, {0.5f, 4}, 0, RigidbodyType2D::Static);
    Pin* pin = MakePin("Pin", {0, -0.3f}, false);
    struct Heard {
        Vec3 lastCollisionPos, bodyAt;
    };
    std::vector<Heard> heard;
    // Both positions are taken inside the callback, since the body moves on afterwards. That they
    // match shows the pin stores the new position before it tells its listeners.
    pin->OnDropped.Add([&](Pin* p) {
        heard.push_back({p->lastCollisionPos, p->physicObj->transform()->position()});
    });
    pin->physicObj->SetVelocity({0, -2});
    UntilDropped(pin);
    // This also makes sure the list is not empty before the loop below reads its last entry.
    ASSERT_EQ(heard.size(), 1u) << "the floor";
    // Rolled along (it may hop on its low centre of mass: each landing is a drop too) into
    // the wall.
    pin->physicObj->SetVelocity({6, 0});
    for (int i = 0; i < 60 && heard.back().lastCollisionPos.x < 2.4f; ++i) Steps(1);
    EXPECT_GT(heard.back().lastCollisionPos.x, 2.4f) << "the wall is a drop";
    for (const Heard& h : heard) EXPECT_EQ(h.lastCollisionPos, h.bodyAt) << "where it was then";
    EXPECT_EQ(pin->lastCollisionPos, heard.back().lastCollisionPos);
}

TEST_F(PinTest, AThrownPinKeepsTheFingersVelocityAndABodyWithoutPinPhysicsTheSprings) {
    // Index 0 is the round without PinPhysics, index 1 the round with it.
    Vec2 released[2], finger[2];
    for (int withPinPhysics = 0; withPinPhysics < 2; ++withPinPhysics) {
        SCOPED_TRACE(withPinPhysics ? "with PinPhysics" : "without");
        Pin* pin = MakePin("Pin", {0, 0}, false);
        if (withPinPhysics) pin->gameObject()->AddComponent<game::PinPhysics>();
        Down(0, {0, 0});
        Frames(2);
        ASSERT_EQ(Held(0), pin->physicObj.get());
        for (int i = 1; i <= 6; ++i) {
            // The finger moves 0.15 units along x in each frame, about 9 units per second at 60
            // frames a second.
            Move(0, {0.15f * i, 0.05f * i});
            Frame();
        }
        // Read while the pin is still held, so it is the finger's speed at the moment of release.
        finger[withPinPhysics] = Grab(0)->rb2d->velocity();
        Lift(0);
        ASSERT_EQ(Held(0), nullptr);
        released[withPinPhysics] = pin->physicObj->velocity();
        // The second round needs the origin free, or the finger could take hold of the wrong pin.
        DestroyImmediate(pin->gameObject());
    }
    EXPECT_GT(finger[1].x, 5) << "the finger was moving fast";
    EXPECT_LT((released[1] - finger[1]).magnitude(), 0.05f) << "thrown with the finger";
    EXPECT_GT((released[0] - finger[0]).magnitude(), 1) << "the spring lags the finger";
}

TEST_F(PinTest, ContactsOfABodyBelowThePinReachItThroughAForwarder) {
    Floor();
    GameObject* root = GameObject::Create("Pin");
    // As in MakePin, the object wakes only once the body and the forwarder are connected.
    root->SetActive(false);
    auto* pin = root->AddComponent<Pin>();
    GameObject* bodyObject = GameObject::Create("Body", root->transform());
    auto* body = bodyObject->AddComponent<Rigidbody2D>();
    bodyObject->AddComponent<CircleCollider2D>()->SetRadius(0.15f);
    // Contacts are reported to the object that carries the body, which here is the child. The
    // forwarder hands them up to the root, where the pin is.
    bodyObject->AddComponent<game::CollisionForwarder2D>()->target = root;
    pin->physicObj = body;
    root->SetActive(true);
    body->transform()->SetPosition({0, -0.3f, 0});
    body->SetVelocity({0, -2});
    int drops = 0;
    pin->OnDropped.Add([&](Pin*) { ++drops; });
    UntilDropped(pin);
    // Exactly one: the forwarded contact must not be counted a second time.
    EXPECT_EQ(drops, 1) << "the landing, heard once";
    EXPECT_EQ(pin->lastCollisionPos, body->transform()->position());
}

}  // namespace
