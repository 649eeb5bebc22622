// The settings of a joint motor: the speed it drives at and the most it may push. Whether
// the motor runs is a separate switch on the joint (useMotor), so the settings can be kept
// while it is off.
#pragma once
#include "engine/data/Reflect.h"

namespace engine {

struct JointMotor2D {
    ENGINE_STRUCT(JointMotor2D)
    // Hinges: degrees per second of the joint angle. Sliders: world units per second of the
    // joint translation.
    float motorSpeed = 0;
    // Hinges: the largest torque (N·m). Sliders: the largest force (N).
    float maxMotorTorque = 10000;

    bool operator==(const JointMotor2D&) const = default;
    static void Reflect(Reflector<JointMotor2D>& r);
};

}  // namespace engine
