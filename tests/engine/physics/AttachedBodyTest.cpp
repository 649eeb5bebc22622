// The body a collider belongs to is kept between calls; every change of bodies or of the
// hierarchy above the collider must reach it, in what it answers, in the world (which body
// carries its shape) and in the contacts it reports.
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <functional>
#include "PhysicsFixture.h"
#include "engine/physics/Physics2D.h"

using namespace engine;

namespace {

class AttachedBodyTest : public PhysicsTest {
protected:
    static bool Carries(Rigidbody2D* body, Collider2D* collider) {
        std::array<Collider2D*, 8> list{};
        int n = body->GetAttachedColliders(list);
        return std::find(list.begin(), list.begin() + n, collider) != list.begin() + n;
    }
};

TEST_F(AttachedBodyTest, AColliderFollowsBodiesAddedRemovedAndReparented) {
    // Two bodies that stay where they are, a collider on a child of the first, and scenery
    // below a ledge.
    struct Scene {
        Ref<Rigidbody2D> first, second;
        Ref<BoxCollider2D> part;
        GameObject* ledge;
        Ref<BoxCollider2D> rock;
    };
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        bool rockIsSubject;  // else the part
        // The body the subject belongs to afterwards (null: none).
        std::function<Rigidbody2D*(Scene&)> expected;
        // The answer changes with the change itself, not at the next sync.
        bool atOnce;
    };
    auto none = [](Scene&) -> Rigidbody2D* { return nullptr; };
    auto ledgeBody = [](Scene& s) { return s.ledge->GetComponent<Rigidbody2D>(); };
    auto second = [](Scene& s) -> Rigidbody2D* { return s.second; };
    auto kinematicOn = [](GameObject* go) {
        go->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    };
    const Case cases[] = {
        {"a body added above the scenery", [&](Scene& s) { kinematicOn(s.ledge); }, true, ledgeBody,
         true},
        {"a body added above scenery that is switched off",
         [&](Scene& s) {
             s.rock->SetEnabled(false);
             kinematicOn(s.ledge);
         },
         true, ledgeBody, true},
        {"a body added below the scenery",
         [&](Scene& s) { kinematicOn(GameObject::Create("pebble", s.rock->transform())); }, true,
         none, true},
        {"its body destroyed", [](Scene& s) { DestroyImmediate(s.first.get()); }, false, none,
         true},
        {"the collider reparented to the other body",
         [](Scene& s) { s.part->transform()->SetParent(s.second->transform()); }, false, second,
         false},
        {"the collider made a root", [](Scene& s) { s.part->transform()->SetParent(nullptr); },
         false, none, false},
        {"the scenery reparented under a body",
         [](Scene& s) { s.rock->transform()->SetParent(s.first->transform()); }, true,
         [](Scene& s) -> Rigidbody2D* { return s.first; }, false},
        {"the collider reparented while inactive, then activated",
         [](Scene& s) {
             s.part->gameObject()->SetActive(false);
             s.part->transform()->SetParent(s.second->transform());
             s.part->gameObject()->SetActive(true);
         },
         false, second, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* a = Object("first", {0, 0});
        GameObject* b = Object("second", {10, 0});
        GameObject* ledge = Object("ledge", {-10, 0});
        Scene s{Body(a, RigidbodyType2D::Kinematic), Body(b, RigidbodyType2D::Kinematic),
                Box(Object("part", {1, 0}, 0, a->transform()), {0.5f, 0.5f}), ledge,
                Box(Object("rock", {0, -2}, 0, ledge->transform()))};
        Steps(1);
        EXPECT_EQ(s.part->attachedRigidbody(), s.first.get());
        EXPECT_EQ(s.rock->attachedRigidbody(), nullptr);

        c.change(s);
        Collider2D* subject =
            c.rockIsSubject ? static_cast<Collider2D*>(s.rock.get()) : s.part.get();
        Rigidbody2D* expected = c.expected(s);
        if (c.atOnce) {
            EXPECT_EQ(subject->attachedRigidbody(), expected) << "at once";
        }
        Physics2D::SyncTransforms();
        EXPECT_EQ(subject->attachedRigidbody(), expected) << "after a sync";
        Steps(1);
        EXPECT_EQ(subject->attachedRigidbody(), expected) << "after a step";

        // The world agrees: the shape is on that body, or on a static body of its own, or
        // out of the world with its switch or its body.
        if (!subject->enabled() || (expected && !expected->isSimulated())) {
            EXPECT_FALSE(subject->isSimulated());
        } else {
            ASSERT_TRUE(subject->isSimulated());
            EXPECT_EQ(subject->staticBody() != nullptr, expected == nullptr);
            for (Rigidbody2D* body : {s.first.get(), s.second.get(), ledgeBody(s)})
                if (body && body->isSimulated()) {
                    EXPECT_EQ(Carries(body, subject), body == expected) << body->DebugName();
                }
        }
        for (GameObject* root : {a, b, ledge}) DestroyImmediate(root);
        if (s.part) DestroyImmediate(s.part->gameObject());
    }
}

TEST_F(AttachedBodyTest, AContactNamesTheBodyGivenToTheSceneryLaterAndItsAbsenceAgain) {
    GameObject* ground = Object("ground", {0, 0});
    Box(Object("slab", {0, -0.5f}, 0, ground->transform()), {10, 1});
    Rigidbody2D* crate = BoxBody("crate", {0, 0.5f});
    auto* log = crate->gameObject()->AddComponent<ContactLog>();
    Steps(30);
    ASSERT_GT(log->Count("CollisionStay"), 0);
    EXPECT_EQ(log->entries.back().collision.rigidbody, nullptr);

    auto* body = ground->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Static);
    log->entries.clear();
    Steps(2);
    ASSERT_FALSE(log->entries.empty());
    EXPECT_EQ(log->entries.back().call, "CollisionStay") << "the contact went on";
    EXPECT_EQ(log->entries.back().collision.rigidbody, body);

    DestroyImmediate(body);
    log->entries.clear();
    Steps(2);
    ASSERT_FALSE(log->entries.empty());
    EXPECT_EQ(log->entries.back().collision.rigidbody, nullptr);
}

}  // namespace
