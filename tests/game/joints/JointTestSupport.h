// What the joint tests share: the grab world (a camera over the origin, no gravity, scripted
// touches in world units) plus hinges and sliders made in one line, and physics steps.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/SliderJoint2D.h"
#include "game/grab/GrabTestSupport.h"

namespace jointtest {

class JointTest : public grabtest::GrabTest {
protected:
    // An arm 1 unit long and 0.2 thick lying along +x from `at`, hinged to the world at `at`.
    engine::HingeJoint2D* Arm(const char* name, engine::Vec2 at) {
        engine::Rigidbody2D* body = Box(name, at + engine::Vec2{0.5f, 0}, {1, 0.2f});
        auto* hinge = body->gameObject()->AddComponent<engine::HingeJoint2D>();
        hinge->SetAnchor({-0.5f, 0});
        return hinge;
    }

    // A static base at `at` carrying a slider along +x to a loose knob that starts on it;
    // the translation is the knob's distance from the base along x.
    engine::SliderJoint2D* Slider(const char* name, engine::Vec2 at, float min, float max) {
        engine::Rigidbody2D* base = Box((std::string(name) + " base").c_str(), at, {0.1f, 0.1f}, 0,
                                        engine::RigidbodyType2D::Static);
        knob = Box(name, at, {0.3f, 0.3f});
        auto* slider = base->gameObject()->AddComponent<engine::SliderJoint2D>();
        slider->SetAngle(0);
        slider->SetUseLimits(true);
        slider->SetLimits({min, max});
        slider->SetConnectedBody(knob);
        return slider;
    }

    // Physics steps of 0.02 s each, one per frame.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) runtime.StepFrame(engine::Time::kFixedDeltaTime);
    }
    void Seconds(float s) { Steps(static_cast<int>(s / engine::Time::kFixedDeltaTime + 0.5f)); }

    engine::Rigidbody2D* knob = nullptr;  // the loose body of the latest slider
};

}  // namespace jointtest
