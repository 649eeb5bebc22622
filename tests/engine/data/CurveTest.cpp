// Designer curves between and beyond their keys.
#include <gtest/gtest.h>
#include "engine/data/Curve.h"

using engine::Curve;

TEST(CurveTest, EvaluatesBetweenKeysAndHoldsTheEndValuesBeyondThem) {
    // From (0,0) to (2,4) the slope is 2, so t=0.5 gives 1. At t=3 the result stays 4 and does not
    // run on to 6.
    Curve line = Curve::Linear(0, 0, 2, 4);
    struct Case {
        float t, v;
    } cases[] = {{-1, 0}, {0, 0}, {0.5f, 1}, {1, 2}, {2, 4}, {3, 4}};
    for (auto c : cases) EXPECT_NEAR(line.Evaluate(c.t), c.v, 1e-5) << "t=" << c.t;
    EXPECT_EQ(line.lastKeyTime(), 2);
}

TEST(CurveTest, FlatTangentsEaseInAndOut) {
    Curve bump({{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 0, 0}});
    EXPECT_NEAR(bump.Evaluate(0.5f), 0.5f, 1e-5);   // symmetric smoothstep
    // With both tangents 0 the segment follows 3t²-2t³, which is about 0.156 at t=0.25.
    EXPECT_LT(bump.Evaluate(0.25f), 0.25f);         // slow start
    EXPECT_NEAR(bump.Evaluate(1), 1, 1e-6);
    EXPECT_NEAR(bump.Evaluate(1.5f), 0.5f, 1e-5);
    // A curve without keys evaluates to 0.
    EXPECT_EQ(Curve().Evaluate(3), 0);
}
