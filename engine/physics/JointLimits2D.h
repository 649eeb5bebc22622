// Limits of a hinge's angle (degrees) and of a slider's translation (world units), and
// where a joint stands against them.
#pragma once
#include "engine/data/FieldTraits.h"
#include "engine/data/Reflect.h"

namespace engine {

struct JointAngleLimits2D {
    ENGINE_STRUCT(JointAngleLimits2D)
    float min = 0;
    float max = 359;

    bool operator==(const JointAngleLimits2D&) const = default;
    static void Reflect(Reflector<JointAngleLimits2D>& r);
};

struct JointTranslationLimits2D {
    ENGINE_STRUCT(JointTranslationLimits2D)
    float min = 0;
    float max = 0;

    bool operator==(const JointTranslationLimits2D&) const = default;
    static void Reflect(Reflector<JointTranslationLimits2D>& r);
};

// Inactive: limits off or the joint between them. EqualLimits: both limits are the same,
// the joint is held at that value.
enum class JointLimitState2D { Inactive, LowerLimit, UpperLimit, EqualLimits };

}  // namespace engine

ENGINE_ENUM_NAMES(engine::JointLimitState2D, {engine::JointLimitState2D::Inactive, "Inactive"},
                  {engine::JointLimitState2D::LowerLimit, "LowerLimit"},
                  {engine::JointLimitState2D::UpperLimit, "UpperLimit"},
                  {engine::JointLimitState2D::EqualLimits, "EqualLimits"})
