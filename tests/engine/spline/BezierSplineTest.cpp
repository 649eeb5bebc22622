/*
 * Checks the spline's lengths, control points, steps by distance and drawn points against values
 * worked out by hand or by a separate integration. Points are added first, then Build works out
 * the automatic controls and the lengths that the iterator and the drawn points rely on. The step
 * count sets how finely a segment is sampled, so curved segments need a high one for a close
 * length, while straight ones do not.
 */
#include <gtest/gtest.h>

#include <cmath>
#include "engine/core/Error.h"
#include "engine/spline/BezierSpline.h"

using namespace engine;

namespace {
constexpr float kPi = 3.14159265358979f;
// Control length that makes a cubic Bézier follow a quarter of the unit circle.
constexpr float kCircleK = 0.5522847498f;

// Controls are offsets from their own point, so {0, k, 0} at (1, 0) and {k, 0, 0} at (0, 1) stand
// for (1, k) and (k, 1). The two outer handles belong to no segment and stay zero. The spline is
// returned unbuilt: callers set the step count or add points, then call Build.
BezierSpline QuarterCircle() {
    BezierSpline s;
    s.AddPoint({1, 0, 0}, SplinePointType::BezierCorner, {}, {0, kCircleK, 0});
    s.AddPoint({0, 1, 0}, SplinePointType::BezierCorner, {kCircleK, 0, 0}, {});
    return s;
}

// Arc length of the same Bézier by integrating its speed (20-point Gauss–Legendre on each
// of 64 pieces): a different method from the chord sums the spline uses.
double QuarterCircleBezierLength() {
    const double x[] = {0.0765265211334973, 0.2277858511416451, 0.3737060887154195,
                        0.5108670019508271, 0.6360536807265150, 0.7463319064601508,
                        0.8391169718222188, 0.9122344282513259, 0.9639719272779138,
                        0.9931285991850949};
    const double w[] = {0.1527533871307258, 0.1491729864726037, 0.1420961093183820,
                        0.1316886384491766, 0.1181945319615184, 0.1019301198172404,
                        0.0832767415767048, 0.0626720483341091, 0.0406014298003869,
                        0.0176140071391521};
    const double k = kCircleK;
    auto speed = [&](double t) {
        double u = 1 - t;
        // B'(t) = 3u²(P1−P0) + 6ut(P2−P1) + 3t²(P3−P2) with P = (1,0),(1,k),(k,1),(0,1).
        double dx = 6 * u * t * (k - 1) + 3 * t * t * (0 - k);
        // The missing terms are zero: P1−P0 has no x part and P3−P2 has no y part.
        double dy = 3 * u * u * k + 6 * u * t * (1 - k);
        return std::sqrt(dx * dx + dy * dy);
    };
    double sum = 0;
    const int pieces = 64;
    for (int p = 0; p < pieces; ++p) {
        double a = double(p) / pieces, b = double(p + 1) / pieces, m = (a + b) / 2, h = (b - a) / 2;
        // The tables hold only the positive half of the symmetric nodes, so each weight serves m -
        // h * x and m + h * x. The factor h scales the rule from [-1, 1] to the piece: for the
        // first one, from 0 to 1/64, both m and h are 1/128.
        for (int i = 0; i < 10; ++i) sum += h * w[i] * (speed(m - h * x[i]) + speed(m + h * x[i]));
    }
    return sum;
}

// A tolerance of 0 asks for exactly equal components.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
}  // namespace

TEST(BezierSplineLength, StraightCornerSegmentIsItsChord) {
    BezierSpline s;
    s.AddPoint({0, 0, 0}, SplinePointType::Corner);
    s.AddPoint({3, 4, 0}, SplinePointType::Corner);
    // Two is the lowest count the spline accepts, and it is enough here because a straight
    // segment's chords add up to its length, 5 for sides of 3 and 4.
    s.SetStepCount(2);
    s.Build();
    EXPECT_EQ(s.segmentCount(), 1);
    EXPECT_NEAR(s.length(), 5.0f, 1e-5f);
}

TEST(BezierSplineLength, SmoothPointsOnALineGiveStraightSegments) {
    BezierSpline s;
    s.AddPoint({0, 0, 0});
    s.AddPoint({1, 0, 0});
    // With all points on one line, the direction between a point's neighbours is the line itself,
    // so automatic handles cannot bend the curve.
    s.AddPoint({3, 0, 0});
    s.Build();
    EXPECT_NEAR(s.segmentLength(0), 1.0f, 1e-5f);
    EXPECT_NEAR(s.segmentLength(1), 2.0f, 1e-5f);
    EXPECT_NEAR(s.length(), 3.0f, 1e-5f);
}

TEST(BezierSplineLength, QuarterCircleMatchesTheIntegratedArcLength) {
    const double exact = QuarterCircleBezierLength();
    // The Bézier stands in for the circle to about 3e-4 of its radius.
    ASSERT_NEAR(exact, kPi / 2, 1e-3);

    BezierSpline fine = QuarterCircle();
    fine.SetStepCount(400);
    fine.Build();
    EXPECT_NEAR(fine.length(), exact, 1e-5 * exact);

    // Two samples cut the corner: the chord sum comes out a few percent short.
    BezierSpline coarse = QuarterCircle();
    // The curve's middle lies at 45 degrees, so two chords give 4·sin(22.5°), about 1.531 against
    // 1.571. That is about 2.6 percent short, just inside the 3 percent allowed below.
    coarse.SetStepCount(2);
    coarse.Build();
    EXPECT_LT(coarse.length(), fine.length() - 1e-3f);
    EXPECT_NEAR(coarse.length(), exact, 0.03 * exact);
}

TEST(BezierSplineLength, StepCountOfOneOrLessIsIgnored) {
    BezierSpline s;
    // A valid count comes first, so that ignoring the bad ones can be told from resetting to some
    // default.
    s.SetStepCount(7);
    s.SetStepCount(1);
    s.SetStepCount(-3);
    EXPECT_EQ(s.stepCount(), 7);
}

TEST(BezierSplineBuild, RewritesAutomaticControlsAndKeepsExplicitOnes) {
    BezierSpline s;
    // The handles given to the Corner and Smooth points are deliberately wrong for their types, so
    // any that Build left alone would show.
    s.AddPoint({0, 0, 0}, SplinePointType::Corner, {5, 5, 0}, {5, 5, 0});
    s.AddPoint({3, 0, 0}, SplinePointType::Smooth, {9, 9, 0}, {9, 9, 0});
    s.AddPoint({3, 6, 0}, SplinePointType::Bezier, {0, -1, 0}, {2, 0, 0});
    s.AddPoint({0, 6, 0}, SplinePointType::BezierCorner, {0, 0.5f, 0}, {1, 1, 0});
    s.Build();

    ExpectNear(s.point(0).control1, {}, 0);
    ExpectNear(s.point(0).control2, {}, 0);
    // Smooth: along (next − previous) = (3, 6), reaching a third of the way to each neighbour.
    Vec3 dir = Vec3{3, 6, 0}.normalized();
    // The next point is 6 away and the previous one 3, so the handles are 2 and 1 long: about
    // (0.89, 1.79) and (-0.45, -0.89).
    ExpectNear(s.point(1).control2, dir * (6.0f / 3), 1e-5f);
    ExpectNear(s.point(1).control1, dir * -(3.0f / 3), 1e-5f);
    // Bezier: the previous handle keeps its length and mirrors the next one.
    ExpectNear(s.point(2).control1, {-1, 0, 0}, 1e-5f);
    // Only control1 was rewritten: (0, -1, 0) has length 1 and, turned to face away from (2, 0,
    // 0), becomes (-1, 0, 0).
    ExpectNear(s.point(2).control2, {2, 0, 0}, 0);
    ExpectNear(s.point(3).control1, {0, 0.5f, 0}, 0);
    ExpectNear(s.point(3).control2, {1, 1, 0}, 0);
}

TEST(BezierSplineBuild, WrongIndicesNameTheIndexAndTheCount) {
    BezierSpline s;
    s.AddPoint({0, 0, 0});
    try {
        s.RemovePoint(3);
        FAIL() << "expected an error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "spline point 3 does not exist (the spline has 1 points)");
    }
    EXPECT_THROW(s.point(-1), Error);
    s.Build();
    // One point makes no segment, so even segment 0 is out of range after a build.
    EXPECT_THROW(s.GetPoint(0, 0.5f), Error);
}

// The cable's layout: a curve of 2.3 stepped in four equal links of 0.575.
TEST(SplineIterator, StepsByArcLengthAndStopsAtTheEnd) {
    BezierSpline s;
    s.AddPoint({0, 0, 0}, SplinePointType::Corner);
    s.AddPoint({1, 0, 0}, SplinePointType::Corner);
    s.AddPoint({2.3f, 0, 0}, SplinePointType::Corner);
    s.SetReparametrization(SplineReparametrization::Simple);
    s.Build();
    ASSERT_NEAR(s.length(), 2.3f, 1e-5f);

    SplineIterator it = s.GetIterator();
    ExpectNear(it.position(), {0, 0, 0}, 0);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_FALSE(it.isAtEnd()) << "before step " << i;
        it.Advance(0.575f);
        // The second step lands at 1.15, past the joint at 1, so a step must carry its remainder
        // into the next segment.
        ExpectNear(it.position(), {0.575f * i, 0, 0}, 1e-5f);
    }
    // Four float steps need not add up to the built length bit for bit, yet the fourth must count
    // as the end. A further step then stays there and adds no distance.
    EXPECT_TRUE(it.isAtEnd());
    it.Advance(0.575f);
    EXPECT_TRUE(it.isAtEnd());
    ExpectNear(it.position(), {2.3f, 0, 0}, 1e-6f);
    EXPECT_FLOAT_EQ(it.distance(), s.length());
}

TEST(SplineIterator, FollowsArcLengthOnAnUnevenlyParametrisedSegment) {
    // A straight segment whose Bézier parameter races ahead: B(0.5) lies at x = 2.25 of 3.
    BezierSpline s;
    s.AddPoint({0, 0, 0}, SplinePointType::BezierCorner, {}, {2, 0, 0});
    s.AddPoint({3, 0, 0}, SplinePointType::BezierCorner, {}, {});
    s.SetStepCount(200);
    s.Build();

    // The control points lie at x = 0, 2, 3 and 3, so the middle is (0 + 3·2 + 3·3 + 3) / 8 =
    // 2.25.
    EXPECT_NEAR(s.GetPoint(0, 0.5f).x, 2.25f, 1e-5f);
    // The mode is switched after Build and takes effect without another one: the parameter 0.5 now
    // means half the length, 1.5 of 3.
    s.SetReparametrization(SplineReparametrization::Simple);
    EXPECT_NEAR(s.GetPoint(0, 0.5f).x, 1.5f, 1e-3f);

    SplineIterator it = s.GetIterator();
    it.Advance(1.0f);
    EXPECT_NEAR(it.position().x, 1.0f, 1e-3f);
}

TEST(SplineIterator, WalksAcrossSegmentsOfACurve) {
    BezierSpline s = QuarterCircle();
    s.AddPoint({-1, 0, 0}, SplinePointType::BezierCorner, {0, kCircleK, 0}, {});
    // The shared point had no outgoing handle, as QuarterCircle ends there. This one mirrors its
    // incoming handle, so the second quarter continues smoothly; it must be set before Build.
    s.point(1).control2 = {-kCircleK, 0, 0};
    s.SetStepCount(50);
    s.SetReparametrization(SplineReparametrization::Simple);
    s.Build();

    // Three quarters of the half circle: 135 degrees.
    SplineIterator it = s.GetIterator();
    // The joint lies at half the length, so this single step ends halfway through the second
    // segment.
    it.Advance(s.length() * 0.75f);
    Vec3 p = it.position();
    EXPECT_NEAR(p.x, std::cos(0.75f * kPi), 2e-3f);
    EXPECT_NEAR(p.y, std::sin(0.75f * kPi), 2e-3f);
}

TEST(BezierSplineDrawPoints, DivisionsTimesSegmentsPlusOne) {
    BezierSpline s;
    s.AddPoint({0, 0, 0});
    s.AddPoint({1, 1, 0});
    s.AddPoint({2, 0, 0});
    s.Build();

    std::vector<Vec3> points = s.GetDrawPoints(20);
    // Two segments of 20 divisions give 41 points, not 42: the joint at index 20 is listed once.
    ASSERT_EQ(points.size(), 41u);
    ExpectNear(points[0], {0, 0, 0}, 0);
    ExpectNear(points[20], {1, 1, 0}, 1e-6f);
    ExpectNear(points[40], {2, 0, 0}, 1e-6f);

    // The vector still holds 41 points, which this overload must replace, not add to.
    s.GetDrawPoints(1, points);
    EXPECT_EQ(points.size(), 3u);
}

TEST(BezierSplineDrawPoints, DegenerateSplines) {
    BezierSpline s;
    s.Build();
    EXPECT_TRUE(s.GetDrawPoints(5).empty());
    s.AddPoint({2, 3, 0});
    s.Build();
    ASSERT_EQ(s.GetDrawPoints(5).size(), 1u);
    ExpectNear(s.GetDrawPoints(5)[0], {2, 3, 0}, 0);
    EXPECT_EQ(s.length(), 0.0f);
    EXPECT_TRUE(s.GetIterator().isAtEnd());
    // Zero divisions are refused even for a single point, where there is no segment to divide.
    EXPECT_THROW(s.GetDrawPoints(0), Error);
}

TEST(BezierSplineDrawPoints, ShowTheLatestBuildUntilTheNextOne) {
    BezierSpline s;
    s.AddPoint({0, 0, 0}, SplinePointType::Corner);
    s.AddPoint({1, 0, 0}, SplinePointType::Corner);
    s.Build();
    // The point is changed in place through the reference, which does not rebuild: the drawn end
    // stays at 1 until Build moves it to 5.
    s.point(1).position = {5, 0, 0};
    EXPECT_NEAR(s.GetDrawPoints(2).back().x, 1.0f, 1e-6f);
    s.Build();
    EXPECT_NEAR(s.GetDrawPoints(2).back().x, 5.0f, 1e-6f);
}
