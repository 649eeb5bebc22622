// The drawn curve: which links it passes through, where it starts and ends, its fixed
// waviness, and the points the line drawer makes of it.
#include <gmock/gmock.h>
#include <algorithm>
#include "CableTestSupport.h"
#include "engine/render/LineRenderer.h"
#include "game/props/Line.h"

using namespace engine;
using game::Cable;

namespace cabletest {
namespace {

// The tests build a cable, refresh its line directly or by stepping frames, and compare the
// spline's points with the links and items they stand for. Point 0 is the start item, the last
// point the end item, and the inner points are the links that are kept.
class CableCurveTest : public CableTest {
protected:
    // A straight cable of 8 links along x, both items held still.
    Cable* Straight(int skipAtStartItem, int skipAtEndItem) {
        Cable* c = MakeCable({.curve = {{0, 0}, {4, 0}}});
        anchor->SetBodyType(RigidbodyType2D::Static);
        plug->SetBodyType(RigidbodyType2D::Kinematic);
        // The fields work crosswise to their names: ignoredPointCountAtEnd drops links beside the
        // start item. With E 1 and S 0 the curve keeps links 1 to 6 and leaves out link 0.
        c->ignoredPointCountAtEnd = skipAtStartItem;
        c->ignoredPointCountAtStart = skipAtEndItem;
        // Without waviness the points lie exactly on the link pivots, so positions can be compared
        // for equality.
        c->noiseAmplitude = 0;
        return c;
    }
    static const BezierSpline& Curve(Cable* c) { return c->line->spline(); }
};

TEST_F(CableCurveTest, TheCurveRunsFromTheStartItemThroughTheLinksItKeepsToTheEndItem) {
    struct Case {
        int e, s;
        // The links kept plus the two ends: with E 1 and S 1, 8 links less the last, less one at
        // either side, leave 5, and the ends make 7.
        int points;
        std::vector<int> links;             // the link behind each inner point
        // Counted E from the start and S from the far end, with 0 marking none. Among five inner
        // points, E 1 S 1 marks points 1 and 5, while S 2 marks point 4, the second from the end.
        std::vector<int> explicitTangents;  // inner points with an explicit tangent
    };
    // 8 links; the last one always lies under the end item and is skipped.
    for (const Case& c :
         {Case{0, 0, 9, {0, 1, 2, 3, 4, 5, 6}, {}}, Case{1, 0, 8, {1, 2, 3, 4, 5, 6}, {1}},
          Case{1, 1, 7, {1, 2, 3, 4, 5}, {1, 5}}, Case{0, 2, 7, {0, 1, 2, 3, 4}, {4}}}) {
        SCOPED_TRACE(testing::Message() << "E " << c.e << " S " << c.s);
        Cable* cable = Straight(c.e, c.s);
        ASSERT_EQ(cable->cableItems.size(), 8u);
        cable->line->spline().RemoveAllPoints();  // the list only grows: start afresh
        // Called directly rather than by stepping a frame, so physics has not moved the links from
        // where they were laid.
        cable->RefreshLine();
        const BezierSpline& curve = Curve(cable);
        ASSERT_EQ(curve.pointCount(), c.points);
        EXPECT_EQ(curve.point(0).position, anchor->transform()->position());
        EXPECT_EQ(curve.point(0).type, SplinePointType::BezierCorner);
        EXPECT_EQ(curve.point(c.points - 1).position, plug->transform()->position());
        EXPECT_EQ(curve.point(c.points - 1).type, SplinePointType::BezierCorner);
        for (size_t i = 0; i < c.links.size(); ++i) {
            // Shifted by one because point 0 belongs to the start item.
            const SplinePoint& p = curve.point(int(i) + 1);
            EXPECT_EQ(p.position, cable->cableItems[c.links[i]]->transform()->position()) << i;
            const bool explicitTangent = std::ranges::count(c.explicitTangents, int(i) + 1) > 0;
            EXPECT_EQ(p.type,
                      explicitTangent ? SplinePointType::BezierCorner : SplinePointType::Smooth)
                << i;
            if (!explicitTangent) continue;
            // One link's step along the cable, and half of it back.
            EXPECT_NEAR(p.control2.x, 0.5f, 1e-4f) << i;
            // The controls are offsets from their point, as the same values hold at point 1 and at
            // point 5. The step is 4 units ÷ 8 links = 0.5, and half of it backwards is -0.25.
            EXPECT_NEAR(p.control1.x, -0.25f, 1e-4f) << i;
        }
        // Every case builds its own cable and items at the same place, so the old bodies have to
        // be gone at once, or they would take part in the next case.
        DestroyImmediate(cable->gameObject());
        DestroyImmediate(anchor->gameObject());
        DestroyImmediate(plug->gameObject());
    }
}

TEST_F(CableCurveTest, AnOverriddenEndMovesTheCurveInTheSameFrameAndClearingItReturnsIt) {
    Cable* cable = Straight(0, 0);
    GameObject* hand = GameObject::Create("hand");
    hand->transform()->SetPosition({5, 2, 0});
    cable->overrideVisualEnd = hand->transform();
    cable->RefreshLine();
    // A reference to the cable's live spline, so the second refresh below shows through it without
    // fetching the curve again.
    const BezierSpline& curve = Curve(cable);
    EXPECT_EQ(curve.point(curve.pointCount() - 1).position, Vec3(5, 2, 0));
    cable->overrideVisualEnd = nullptr;
    cable->RefreshLine();
    EXPECT_EQ(curve.point(curve.pointCount() - 1).position, plug->transform()->position());
}

TEST_F(CableCurveTest, TheWavinessStaysFromFrameToFrameAndIsMadeAnewWhenItsScaleChanges) {
    Cable* cable = MakeCable({.curve = {{-3, 1}, {0, -1}, {3, 1}}});
    cable->SetKinematic(true);  // nothing moves
    runtime.StepFrames(2);
    // A copy, since the cable's own list is rewritten when the scale changes and would then be
    // compared with itself.
    const std::vector<float> first = cable->noiseValues;
    // The ends have a value each as well, although they are never displaced.
    ASSERT_EQ(first.size(), size_t(Curve(cable).pointCount()));
    for (float v : first) EXPECT_TRUE(v >= -1 && v <= 1) << v;
    std::vector<Vec3> before;
    for (auto& p : Curve(cable).points()) before.push_back(p.position);
    runtime.StepFrames(5);
    EXPECT_EQ(cable->noiseValues, first);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(Vec3::Distance(Curve(cable).point(int(i)).position, before[i]), 0, 1e-3f);

    cable->noiseScale = 2;
    runtime.StepFrame();
    EXPECT_NE(cable->noiseValues, first);
    // Remembers the scale the current values were made for; a difference from noiseScale is what
    // calls for new ones.
    EXPECT_EQ(cable->noiseScaleInitialized, 2);
    // The waviness pushes inner points sideways, never the ends.
    const BezierSpline& curve = Curve(cable);
    EXPECT_EQ(curve.point(0).position, anchor->transform()->position());
    float moved = 0;
    // With no links skipped at the start, point i stands for link i - 1, so the distance between
    // the two is the sideways push alone.
    for (int i = 1; i < curve.pointCount() - 1; ++i)
        moved = std::max(moved, Vec3::Distance(curve.point(i).position,
                                               cable->cableItems[i - 1]->transform()->position()));
    // The lower bound shows that there is waviness at all; the upper one follows from values
    // within -1 to 1 multiplied by the amplitude.
    EXPECT_GT(moved, 0.01f);
    EXPECT_LE(moved, cable->noiseAmplitude + 1e-4f);
}

TEST_F(CableCurveTest, TheLineDrawsResolutionPointsPerSegmentFromNearToFarDepth) {
    Cable* cable = Straight(0, 0);
    GameObject* go = cable->gameObject();
    auto* renderer = go->AddComponent<LineRenderer>();
    renderer->useWorldSpace = false;
    auto* line = go->AddComponent<game::Line>();
    line->resolution = 4;
    line->sortingLayer = "Cables";
    line->sortingOrder = 3;
    runtime.StepFrame();
    const int segments = Curve(cable).segmentCount();
    ASSERT_EQ(segments, 8);
    // Each of the 8 segments adds 4 points and the very last end is added once: 4 × 8 + 1 = 33.
    ASSERT_EQ(renderer->positionCount(), 4 * segments + 1);
    EXPECT_FLOAT_EQ(renderer->GetPosition(0).z, -0.9f);
    EXPECT_FLOAT_EQ(renderer->GetPosition(4 * segments).z, -0.7f);
    // Depth runs evenly with the point's index: point 16 of 0 to 32 lies halfway between -0.9 and
    // -0.7.
    EXPECT_FLOAT_EQ(renderer->GetPosition(2 * segments).z, -0.8f);
    EXPECT_EQ(renderer->sortingLayerName, "Cables");
    EXPECT_EQ(renderer->sortingOrder, 3);
    // A cable of 4 units tiles its texture for one step of 5 units: 5 × 0.05.
    EXPECT_FLOAT_EQ(renderer->propertyBlock().GetVector("_MainTex_ST").x, 0.25f);
}

TEST_F(CableCurveTest, ALinkOrAnItemDestroyedFromOutsideLeavesTheCurveWhereItWas) {
    Cable* cable = Straight(0, 0);
    runtime.StepFrame();
    // Point 3 is drawn from link 2, the one destroyed next. The position is copied because the
    // curve goes on being refreshed.
    const Vec3 lastSeen = Curve(cable).point(3).position;
    DestroyImmediate(cable->cableItems[2]->gameObject());
    runtime.StepFrames(2);
    EXPECT_EQ(Curve(cable).point(3).position, lastSeen);
    const int points = Curve(cable).pointCount();
    DestroyImmediate(plug->gameObject());
    // The refreshes after the plug has gone must neither drop the end point nor log an error.
    runtime.StepFrames(2);
    EXPECT_EQ(Curve(cable).pointCount(), points);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Each whole step of 5 units adds 0.25. 7.5 ÷ 5 = 1.5 and 12.5 ÷ 5 = 2.5 both round to 2 and give
// 0.5, while 17.5 ÷ 5 = 3.5 rounds to 4 and gives 1.0.
TEST(LineTiling, TheTextureTilesInWholeStepsOfFiveUnitsRoundingHalvesToEven) {
    for (auto [length, tiling] : std::vector<std::pair<float, float>>{
             {0, 0}, {2.4f, 0}, {2.6f, 0.25f}, {7.5f, 0.5f}, {12.5f, 0.5f}, {17.5f, 1.0f}})
        EXPECT_FLOAT_EQ(game::Line::TilingFor(length), tiling) << length;
}

}  // namespace
}  // namespace cabletest
