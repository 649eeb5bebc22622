// The small scene props of the first build: a trigger that raises a designer event for the
// bodies it counts, the event of a body breaking free of a finger, and the reset of a body
// the story comes back to.
#include <gmock/gmock.h>
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/grab/GrabTestSupport.h"
#include "game/props/BreakFreeEvent.h"
#include "game/props/ResetOnEnable.h"
#include "game/props/TriggerEvent.h"

using namespace engine;

namespace {

class PropsTest : public grabtest::GrabTest {
protected:
    // A static trigger square at `at`, counting what its TriggerEvent raises.
    game::TriggerEvent* Goal(Vec2 at) {
        GameObject* go = GameObject::Create("Goal");
        go->transform()->SetPosition({at.x, at.y, 0});
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize({1, 1});
        box->SetIsTrigger(true);
        auto* t = go->AddComponent<game::TriggerEvent>();
        t->onEnter.AddListener([this] { ++entered; });
        return t;
    }
    int entered = 0;
};

TEST_F(PropsTest, ATriggerCountsAnyBodyOrOnlyTheOneItNames) {
    struct Case {
        const char* name;
        bool nameTheMover;
        bool nameTheOther;
        bool disabled;
        int expected;
    };
    for (const Case& c : {Case{"any body", false, false, false, 1},
                          Case{"the named body", true, false, false, 1},
                          Case{"another body than the named", false, true, false, 0},
                          Case{"a disabled trigger", false, false, true, 0}}) {
        SCOPED_TRACE(c.name);
        entered = 0;
        game::TriggerEvent* goal = Goal({0, 0});
        Rigidbody2D* mover = Box("Mover", {-3, 0}, {0.5f, 0.5f});
        Rigidbody2D* other = Box("Other", {0, 5}, {0.5f, 0.5f});
        if (c.nameTheMover) goal->body = mover;
        if (c.nameTheOther) goal->body = other;
        goal->SetEnabled(!c.disabled);
        mover->SetVelocity({6, 0});  // crosses the goal in about half a second
        Frames(60);
        EXPECT_EQ(entered, c.expected);
        for (GameObject* go : {goal->gameObject(), mover->gameObject(), other->gameObject()})
            DestroyImmediate(go);
        Frame();
    }
}

TEST_F(PropsTest, OnlyABreakRaisesBreakFreeOncePerBreakAndAgainAfterARegrab) {
    Rigidbody2D* weight = Box("Weight", {0, 0}, {0.6f, 0.6f});
    weight->SetMass(4);
    game::PhysicsGrabSettings* settings = Grabbable(weight);
    settings->breakForce = 300;
    int broke = 0;
    weight->gameObject()->AddComponent<game::BreakFreeEvent>()->onBreakFree.AddListener([&] { ++broke; });

    // Held and let go gently: no break.
    Down(0, {0, 0});
    Frames(3);
    ASSERT_EQ(Held(0), weight);
    Lift(0);
    EXPECT_EQ(broke, 0);

    // A yank: the spring is overloaded at once and lets go; the event is raised once.
    Down(0, {0, 0});
    Frames(3);
    ASSERT_EQ(Held(0), weight);
    Move(0, {0, 6});
    Frames(5);
    EXPECT_EQ(Held(0), nullptr) << "the weight broke free";
    EXPECT_EQ(broke, 1);
    Lift(0);

    // Grabbed again and yanked again: one more, not one per grab so far.
    weight->SetVelocity({0, 0});
    Vec2 at = weight->position();
    Down(1, at);
    Frames(3);
    ASSERT_EQ(Held(1), weight);
    Move(1, at + Vec2{6, 0});
    Frames(5);
    EXPECT_EQ(broke, 2);
    Lift(1);

    // Without a break force there is nothing to break: a yank just drags it.
    settings->breakForce = -1;
    weight->SetVelocity({0, 0});
    at = weight->position();
    Down(2, at);
    Frames(3);
    Move(2, at + Vec2{0, 6});
    Frames(5);
    EXPECT_EQ(Held(2), weight);
    EXPECT_EQ(broke, 2);
}

TEST_F(PropsTest, AReactivatedBodyIsBackWhereTheScenePutItAndAtRest) {
    for (bool resetFirst : {false, true}) {
        SCOPED_TRACE(resetFirst ? "reset before the body" : "reset after the body");
        GameObject* go = GameObject::Create("Crate");
        go->SetActive(false);
        go->transform()->SetPosition({2, 1, 0});
        go->transform()->SetLocalRotation(15);
        if (resetFirst) go->AddComponent<game::ResetOnEnable>();
        auto* body = go->AddComponent<Rigidbody2D>();
        go->AddComponent<BoxCollider2D>();
        if (!resetFirst) go->AddComponent<game::ResetOnEnable>();
        go->SetActive(true);

        body->SetVelocity({3, -2});
        body->SetAngularVelocity(90);
        Frames(20);
        ASSERT_GT((body->position() - Vec2{2, 1}).magnitude(), 0.5f);
        go->SetActive(false);
        go->SetActive(true);
        EXPECT_LT((go->transform()->position().xy() - Vec2{2, 1}).magnitude(), 1e-4f);
        EXPECT_NEAR(go->transform()->rotation(), 15, 1e-3f);
        EXPECT_LT(body->velocity().magnitude(), 1e-4f);
        EXPECT_NEAR(body->angularVelocity(), 0, 1e-3f);
        Frame();
        EXPECT_LT((body->position() - Vec2{2, 1}).magnitude(), 1e-3f) << "the body stays put";
        DestroyImmediate(go);
    }
}

}  // namespace
