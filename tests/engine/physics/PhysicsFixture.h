// The fixture of the physics tests: scene objects with bodies and shapes made in one line,
// fixed steps on the virtual clock, and a component that records every contact call.
#pragma once
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/EngineTest.h"

// Writes down the contact, trigger and joint-break calls it gets, by kind.
class ContactLog : public engine::Component {
    ENGINE_CLASS(ContactLog, engine::Component)
public:
    // `other` is null for a joint break, and `collision` is filled only by the collision calls.
    // For triggers and Hit it stays at its default.
    struct Entry {
        std::string call;
        engine::Collider2D* other = nullptr;
        engine::Collision2D collision;
    };
    std::vector<Entry> entries;

    // Hit is no engine callback like the overrides below. It is registered by name through
    // reflection.
    static void Reflect(engine::Reflector<ContactLog>& r) { r.Method("Hit", &ContactLog::Hit); }
    // Names are stored without "On" and "2D", as in "JointBreak". A misspelt name is no error, it
    // just counts 0, so a test expecting 0 would pass by mistake.
    int Count(std::string_view call) const {
        int n = 0;
        for (auto& e : entries) n += e.call == call;
        return n;
    }
    // The pointer leads into `entries`, so any call recorded later may move the vector and leave
    // it dangling. Null means that no such call came.
    const Entry* First(std::string_view call) const {
        for (auto& e : entries)
            if (e.call == call) return &e;
        return nullptr;
    }
    void Hit(engine::Collider2D* other) { entries.push_back({"Hit", other, {}}); }

    void OnCollisionEnter2D(const engine::Collision2D& c) override { Add("CollisionEnter", c); }
    void OnCollisionStay2D(const engine::Collision2D& c) override { Add("CollisionStay", c); }
    void OnCollisionExit2D(const engine::Collision2D& c) override { Add("CollisionExit", c); }
    void OnTriggerEnter2D(engine::Collider2D* o) override {
        entries.push_back({"TriggerEnter", o, {}});
    }
    void OnTriggerStay2D(engine::Collider2D* o) override {
        entries.push_back({"TriggerStay", o, {}});
    }
    void OnTriggerExit2D(engine::Collider2D* o) override {
        entries.push_back({"TriggerExit", o, {}});
    }
    void OnJointBreak2D(engine::Joint2D*) override {
        // The joint is not kept, since a broken joint is destroyed by the end of the frame and the
        // log outlives it.
        entries.push_back({"JointBreak", nullptr, {}});
    }

private:
    void Add(const char* call, const engine::Collision2D& c) {
        // The collider is stored in `other` too, so tests read it the same way for collisions and
        // triggers.
        entries.push_back({call, c.collider, c});
    }
};

class PhysicsTest : public EngineTest {
protected:
    static constexpr float kStep = engine::Time::kFixedDeltaTime;

    engine::GameObject* Object(const char* name, engine::Vec2 position, float rotation = 0,
                               engine::Transform* parent = nullptr) {
        engine::GameObject* go = engine::GameObject::Create(name, parent);
        // The position and rotation are local: with a parent they are relative to it, and without
        // one they are world values.
        go->transform()->SetLocalPosition({position.x, position.y, 0});
        go->transform()->SetLocalRotation(rotation);
        return go;
    }
    engine::Rigidbody2D* Body(engine::GameObject* go,
                              engine::RigidbodyType2D type = engine::RigidbodyType2D::Dynamic) {
        auto* rb = go->AddComponent<engine::Rigidbody2D>();
        rb->SetBodyType(type);
        return rb;
    }
    engine::BoxCollider2D* Box(engine::GameObject* go, engine::Vec2 size = {1, 1}) {
        auto* box = go->AddComponent<engine::BoxCollider2D>();
        box->SetSize(size);
        return box;
    }
    // A box body in one line.
    engine::Rigidbody2D* BoxBody(const char* name, engine::Vec2 position,
                                 engine::Vec2 size = {1, 1},
                                 engine::RigidbodyType2D type = engine::RigidbodyType2D::Dynamic,
                                 engine::Transform* parent = nullptr) {
        // The rotation is always 0 here. Tests that need a turned body turn it afterwards.
        engine::GameObject* go = Object(name, position, 0, parent);
        engine::Rigidbody2D* rb = Body(go, type);
        Box(go, size);
        return rb;
    }
    // A wide static floor whose top is at y = 0.
    engine::GameObject* Floor() {
        // The box is 1 high and centred at y = -0.5, which puts its top at 0. It gets a collider
        // but no Rigidbody2D.
        engine::GameObject* go = Object("floor", {0, -0.5f});
        Box(go, {40, 1});
        return go;
    }
    // Whole frames are run, each one fixed step long, so work done at a frame's end, such as
    // destroying a broken joint, is included.
    void Steps(int n) { runtime.StepFrames(n, kStep); }
};
