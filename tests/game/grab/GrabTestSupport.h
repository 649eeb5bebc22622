// What the grab tests share: a main camera over the world origin, the input manager and
// the grab layer, scripted touches given in world units, bodies made in one line, and a
// handler that writes down what it hears.
#pragma once
#include <string>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/render/Camera.h"
#include "game/input/IGrabHandler.h"
#include "game/input/InputManager.h"
#include "game/input/JointBreakEvent.h"
#include "game/input/PhysicsGrabObject.h"
#include "game/input/PhysicsGrabSettings.h"
#include "game/input/PhysicsGrabbedObject.h"
#include "game/input/PhysicsTouchInput.h"
#include "support/EngineTest.h"

namespace grabtest {

// Writes down every grab and release it hears, with the frame and what the grab looked
// like at that moment.
class GrabLog : public engine::Component, public game::IGrabHandler {
    ENGINE_CLASS(GrabLog, engine::Component)
public:
    struct Heard {
        std::string what;  // "grab" or "release"
        int frame = 0;
        game::PhysicsGrabObject* grab = nullptr;
        bool jointPulling = false;  // the grab's joint exists and ties the touch to this body
        float watchedForce = -1;    // the break watcher's latest force, if the touch has one
    };
    std::vector<Heard> heard;

    void OnGrabObject(game::PhysicsGrabObject* obj) override { Note("grab", obj); }
    void OnReleaseObject(game::PhysicsGrabObject* obj) override { Note("release", obj); }
    std::vector<std::string> Whats() const {
        std::vector<std::string> out;
        for (const Heard& h : heard) out.push_back(h.what);
        return out;
    }

private:
    void Note(const char* what, game::PhysicsGrabObject* obj) {
        Heard h{what, engine::Time::frameCount(), obj};
        engine::SpringJoint2D* joint = obj->joint.get();
        h.jointPulling = joint && joint->enabled() &&
                         joint->connectedBody() == GetComponent<engine::Rigidbody2D>();
        if (auto* watcher = obj->GetComponent<game::JointBreakEvent>())
            h.watchedForce = watcher->currentForce;
        heard.push_back(h);
    }
};

class GrabTest : public EngineTest {
protected:
    GrabTest() {
        engine::Physics2D::SetGravity({0, 0});
        engine::GameObject* eye = engine::GameObject::Create("Camera");
        eye->transform()->SetPosition({0, 0, -10});
        camera = eye->AddComponent<engine::Camera>();
        camera->isMain = true;
        input = engine::GameObject::Create("Input")->AddComponent<game::InputManager>();
        touchInput = engine::GameObject::Create("Grab")->AddComponent<game::PhysicsTouchInput>();
        runtime.StepFrame();  // the grab layer subscribes before its first frame
    }

    // Touches in world units, as the camera shows them.
    engine::Vec2 Screen(engine::Vec2 world) const {
        return camera->WorldToScreenPoint({world.x, world.y, 0}).xy();
    }
    void Down(int id, engine::Vec2 world) { scripted.TouchDown(id, Screen(world)); }
    void Move(int id, engine::Vec2 world) { scripted.MoveTo(id, Screen(world)); }
    // A lift is seen in the next frame and ended in the one after.
    void Lift(int id) {
        scripted.TouchUp(id);
        Frames(2);
    }
    void Frame() { runtime.StepFrame(); }
    void Frames(int n) { runtime.StepFrames(n); }

    engine::Rigidbody2D* Box(const char* name, engine::Vec2 at, engine::Vec2 size, float z = 0,
                             engine::RigidbodyType2D type = engine::RigidbodyType2D::Dynamic) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition({at.x, at.y, z});
        auto* body = go->AddComponent<engine::Rigidbody2D>();
        body->SetBodyType(type);
        go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        return body;
    }
    engine::Rigidbody2D* Disc(const char* name, engine::Vec2 at, float radius, float z = 0) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition({at.x, at.y, z});
        auto* body = go->AddComponent<engine::Rigidbody2D>();
        go->AddComponent<engine::CircleCollider2D>()->SetRadius(radius);
        return body;
    }
    // Settings that let the body be grabbed (a new settings component ignores its body).
    game::PhysicsGrabSettings* Grabbable(engine::Rigidbody2D* body) {
        auto* s = body->gameObject()->AddComponent<game::PhysicsGrabSettings>();
        s->ignore = false;
        return s;
    }
    GrabLog* Listen(engine::Rigidbody2D* body) {
        return body->gameObject()->AddComponent<GrabLog>();
    }

    game::TouchReferencePtr Touch(int id) const { return input->GetTouchReference(id); }
    game::PhysicsGrabObject* Grab(int id) const {
        return game::PhysicsTouchInput::GetGrabObject(Touch(id));
    }
    // The body the touch holds, or null.
    engine::Rigidbody2D* Held(int id) const {
        game::PhysicsGrabObject* g = Grab(id);
        return g && g->joint ? g->joint->connectedBody() : nullptr;
    }
    engine::Vec2 TouchBody(int id) const { return Grab(id)->rb2d->position(); }
    // Where on the held body the grab pulls, in world units.
    engine::Vec2 GrabPoint(int id) const {
        engine::SpringJoint2D* j = Grab(id)->joint.get();
        return j->connectedBody()
            ->transform()
            ->TransformPoint(engine::Vec3(j->connectedAnchor()))
            .xy();
    }

    engine::ScriptedInput scripted;
    engine::Camera* camera = nullptr;
    game::InputManager* input = nullptr;
    game::PhysicsTouchInput* touchInput = nullptr;
};

}  // namespace grabtest
