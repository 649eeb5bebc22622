/*
 * Runs each easing curve through one shared set of checks: fixed ends, three known interior points
 * and clamping outside 0 to 1. The table at the suite's instantiation supplies the curves and
 * their expected values. A separate test compares the in-out cubic with a second formula over the
 * whole span.
 */
#include <gtest/gtest.h>

#include <cmath>
#include "engine/tween/Ease.h"

using namespace engine;

namespace {
struct EaseCase {
    Ease ease;
    float quarter, half, threeQuarters;
};

class EaseCurve : public ::testing::TestWithParam<EaseCase> {};
}  // namespace

TEST_P(EaseCurve, StartsAtZeroEndsAtOneAndPassesItsKnownPoints) {
    const EaseCase& c = GetParam();
    EXPECT_FLOAT_EQ(Evaluate(c.ease, 0), 0);
    EXPECT_FLOAT_EQ(Evaluate(c.ease, 1), 1);
    // The table holds exact fractions: the out-cubic at a quarter is 1 − 0.75³ = 0.578125.
    EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.quarter, 1e-6f);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-6f);
    EXPECT_NEAR(Evaluate(c.ease, 0.75f), c.threeQuarters, 1e-6f);
    // Progress outside the tween's span is held at its ends.
    EXPECT_FLOAT_EQ(Evaluate(c.ease, -0.5f), 0);
    EXPECT_FLOAT_EQ(Evaluate(c.ease, 1.5f), 1);
}

INSTANTIATE_TEST_SUITE_P(Curves, EaseCurve,
                         ::testing::Values(EaseCase{Ease::Linear, 0.25f, 0.5f, 0.75f},
                                           EaseCase{Ease::InQuad, 0.0625f, 0.25f, 0.5625f},
                                           EaseCase{Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
                                           EaseCase{Ease::InOutQuad, 0.125f, 0.5f, 0.875f},
                                           EaseCase{Ease::InCubic, 0.015625f, 0.125f, 0.421875f},
                                           EaseCase{Ease::OutCubic, 0.578125f, 0.875f, 0.984375f},
                                           EaseCase{Ease::InOutCubic, 0.0625f, 0.5f, 0.9375f}),
                         [](const auto& info) { return std::string(EaseName(info.param.ease)); });

// The fingers' withdrawal writes the in-out cubic its own way: with v = 2t and h = 1/2,
// h·v³ for v < 1, else h·((v − 2)³ + 2). Both must agree everywhere.
TEST(EaseInOutCubic, AgreesWithTheHalfSpanFormula) {
    // Counting in integers makes the last step exactly t = 1.
    for (int i = 0; i <= 100; ++i) {
        float t = i / 100.0f, v = 2 * t;
        // At t = 0.75, v is 1.5 and the result 0.5 · (−0.125 + 2) = 0.9375, as in the table.
        float expected = v < 1 ? 0.5f * v * v * v : 0.5f * (std::pow(v - 2, 3.0f) + 2);
        EXPECT_NEAR(Evaluate(Ease::InOutCubic, t), expected, 1e-6f) << "t = " << t;
    }
}
