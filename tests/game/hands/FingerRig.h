// A pair of giant fingers built in code, as the fingers' sub-scene lays them out: each one a
// body on a horizontal motorised slider from a carriage that is free to move up and down, a
// knuckle on a hinge spring, a round tip with its FingerTip, and its two withdrawal curves;
// one FingerController above both. The world of the joint tests (no gravity, camera over
// the origin, scripted touches).
#pragma once
#include <string>
#include "engine/core/GameObject.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/SliderJoint2D.h"
#include "engine/spline/BezierSplineComponent.h"
#include "game/joints/HingeSpring.h"
#include "game/joints/JointTestSupport.h"
#include "game/puppets/Finger.h"
#include "game/puppets/FingerController.h"
#include "game/puppets/FingerTip.h"

namespace handstest {

class FingerRigTest : public jointtest::JointTest {
protected:
    struct Rig {
        game::Finger* finger = nullptr;
        engine::Rigidbody2D* body = nullptr;
        engine::Rigidbody2D* carriage = nullptr;
        engine::Rigidbody2D* knuckle = nullptr;
        engine::GameObject* tip = nullptr;
    };

    FingerRigTest() {
        // A 16:9 view 10 units high: the tips start 1.5 inside the edges, 8.9 out.
        camera->orthographicSize = 5;
        camera->SetAspect(16.0f / 9.0f);
        controllerObject = engine::GameObject::Create("Fingers");
        controller = controllerObject->AddComponent<game::FingerController>();
    }

    // A finger whose root stands at (x, y) and whose tip points toward the middle (dir +1
    // from the left). The tip lies 3 units from the root.
    Rig MakeFinger(const std::string& name, float x, float y, float dir) {
        Rig rig;
        engine::GameObject* carriage = engine::GameObject::Create(name + " carriage");
        carriage->transform()->SetPosition({x, y, 0});
        rig.carriage = carriage->AddComponent<engine::Rigidbody2D>();
        rig.carriage->SetFreezeRotation(true);
        auto* vertical = carriage->AddComponent<engine::SliderJoint2D>();
        vertical->SetAngle(90);

        engine::GameObject* root = engine::GameObject::Create(name);
        root->SetActive(false);  // woken once its fields are set, as scene data does
        root->transform()->SetParent(controllerObject->transform(), false);
        root->transform()->SetPosition({x, y, 0});
        engine::GameObject* bodyObject = engine::GameObject::Create("Body");
        bodyObject->transform()->SetParent(root->transform(), false);
        rig.body = bodyObject->AddComponent<engine::Rigidbody2D>();
        rig.body->SetFreezeRotation(true);
        auto* box = bodyObject->AddComponent<engine::BoxCollider2D>();
        box->SetSize({2, 0.8f});
        box->SetOffset({dir * 1, 0});
        // The carriage carries the motorised slider: the forces that act on it move the
        // finger up and down, and its motor pushes the finger along.
        auto* slider = carriage->AddComponent<engine::SliderJoint2D>();
        slider->SetAngle(0);
        slider->SetMotor({dir * 1.0f, 100});
        slider->SetUseMotor(true);
        slider->SetConnectedBody(rig.body);

        engine::GameObject* knuckle = engine::GameObject::Create("Knuckle");
        knuckle->transform()->SetParent(root->transform(), false);
        knuckle->transform()->SetLocalPosition({dir * 2.5f, 0, 0});
        rig.knuckle = knuckle->AddComponent<engine::Rigidbody2D>();
        auto* hinge = knuckle->AddComponent<engine::HingeJoint2D>();
        hinge->SetAnchor({-dir * 0.5f, 0});
        hinge->SetUseLimits(true);
        hinge->SetLimits({-5, 5});
        hinge->SetConnectedBody(rig.body);
        auto* spring = knuckle->AddComponent<game::HingeSpring>();
        spring->joint = hinge;

        rig.tip = engine::GameObject::Create("Tip");
        rig.tip->transform()->SetParent(knuckle->transform(), false);
        rig.tip->transform()->SetLocalPosition({dir * 0.5f, 0, 0});
        rig.tip->AddComponent<engine::CircleCollider2D>()->SetRadius(0.4f);
        rig.tip->AddComponent<game::FingerTip>();

        rig.finger = root->AddComponent<game::Finger>();
        rig.finger->tip = rig.tip;
        rig.finger->horizontalSlider = slider;
        rig.finger->hinges.emplace_back(spring);
        rig.finger->moveDownSpline = Path(name + " down", -1);
        rig.finger->moveUpSpline = Path(name + " up", +1);
        root->SetActive(true);
        return rig;
    }

    // A withdrawal curve 16 units back that dips 1.5 units down (or up) on the way.
    engine::BezierSplineComponent* Path(const std::string& name, float side) {
        auto* path = engine::GameObject::Create(name)->AddComponent<engine::BezierSplineComponent>();
        path->points = {{{0, 0, 0}, {}, {}, engine::SplinePointType::Smooth},
                        {{8, side * 1.5f, 0}, {}, {}, engine::SplinePointType::Smooth},
                        {{16, 0, 0}, {}, {}, engine::SplinePointType::Smooth}};
        return path;
    }

    void Pair(Rig& a, Rig& b) {
        a.finger->otherFinger = b.finger;
        b.finger->otherFinger = a.finger;
    }

    engine::GameObject* controllerObject = nullptr;
    game::FingerController* controller = nullptr;
};

}  // namespace handstest
