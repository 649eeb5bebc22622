// Math helpers whose edge cases the game relies on.
#include <gtest/gtest.h>
#include "engine/core/Mathf.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Random.h"

using namespace engine;

TEST(MathTest, AnglesTakeTheShortWayRound) {
    struct Case {
        // The delta is signed and in degrees. From 10 to 350 is +340, and the short way is 340 -
        // 360 = -20; from 720 to 30 whole turns drop out and leave 30.
        float from, to, delta;
    } cases[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {-170, 170, -20}, {720, 30, 30}};
    for (auto c : cases) EXPECT_NEAR(Mathf::DeltaAngle(c.from, c.to), c.delta, 1e-4) << c.from << "->" << c.to;
    // Half of the short way of 20 is added to the start, 350 + 10 = 360, and the result is not
    // wrapped back to 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360, 1e-4);
}

TEST(MathTest, RoundingHalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
}

TEST(MathTest, RepeatInverseLerpAndMoveTowards) {
    // A negative value wraps upwards, -1 + 3 = 2, where the % operator would keep the sign.
    EXPECT_NEAR(Mathf::Repeat(-1, 3), 2, 1e-6);
    EXPECT_NEAR(Mathf::Repeat(7, 3), 1, 1e-6);
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 5), 0);  // equal bounds never divide by zero
    EXPECT_NEAR(Mathf::InverseLerp(2, 4, 3), 0.5f, 1e-6);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    // 9 + 3 would overshoot, so the result stops at the target.
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
}

TEST(MathTest, PerlinNoiseLiesAroundZeroToOne) {
    float lo = 1, hi = 0;
    for (int i = 0; i < 2000; ++i) {
        float v = Mathf::PerlinNoise(i * 0.37f, i * 0.11f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_GE(lo, -0.05f);
    EXPECT_LE(hi, 1.05f);
    // These two bounds show that the noise really varies; a constant 0.5 would pass the two above.
    EXPECT_LT(lo, 0.3f);
    EXPECT_GT(hi, 0.7f);
}

TEST(MathTest, MatrixInverseUndoesTRS) {
    Matrix4 m = Matrix4::TRS({3, -2, 1}, 37, {2, -1, 1});
    Vec3 p{0.5f, 4, 0};
    Vec3 back = m.Inverse().MultiplyPoint(m.MultiplyPoint(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
    // A scale of 0 on x flattens the matrix, so no inverse exists; the result must then hold 0,
    // not an infinity from a division by zero.
    Matrix4 singular = Matrix4::TRS({}, 0, {0, 1, 1});
    EXPECT_EQ(singular.Inverse().m[0], 0);
}

TEST(MathTest, RandomRepeatsForASeedAndStaysInRange) {
    Random::InitState(42);
    std::vector<float> a;
    for (int i = 0; i < 5; ++i) a.push_back(Random::value());
    Random::InitState(42);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::value(), a[i]);
    for (int i = 0; i < 1000; ++i) {
        // The upper bound of the integer range is excluded, so 3 is the largest result.
        int r = Random::Range(-3, 4);
        EXPECT_GE(r, -3);
        EXPECT_LT(r, 4);
        EXPECT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f);
    }
    // An empty range gives its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
}
