// The shadow of a curve: sampled like the drawn line and laid on the floor by the light; a
// curve of one point, or no floor, draws nothing; a cable's shadow (the shipped template, a
// child of the cable) follows the cable as its plug moves.
#include <gtest/gtest.h>
#include "engine/data/Instantiate.h"
#include "engine/render/LineRenderer.h"
#include "engine/spline/BezierSplineComponent.h"
#include "game/shadows/LineShadow.h"
#include "game/shadows/ShadowUtils.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/game/props/CableTestSupport.h"
#include "tests/game/shadows/ShadowFixture.h"

using namespace engine;
using rendertest::ExpectNear;
using shadowtest::TanDeg;

namespace {

class LineShadowTest : public EngineTest {
protected:
    void Frame() { runtime.StepFrame(1.0f / 60); }
    // A curve object at `at` with these points and a shadow child beside its line renderer.
    game::LineShadow* Curve(Transform* parent, Vec3 at, const std::vector<Vec3>& points) {
        GameObject* curve = shadowtest::Point("Curve", at, parent);
        auto* spline = curve->AddComponent<BezierSplineComponent>();
        for (Vec3 p : points) spline->points.push_back({.position = p});
        GameObject* shadow = GameObject::Create("Shadow", curve->transform());
        shadow->AddComponent<LineRenderer>()->useWorldSpace = false;
        auto* s = shadow->AddComponent<game::LineShadow>();
        s->zOffset = 0.1f;
        return s;
    }
};

TEST_F(LineShadowTest, ACurveIsLaidOnTheFloorPointByPoint) {
    GameObject* room = GameObject::Create("Room");
    shadowtest::MakeLight({0, -1, 0}, 0, -25, 30, 0.8f, room->transform());
    // A straight curve 3 units above the floor, in the curve's own space, moved by 1 in x.
    game::LineShadow* s = Curve(room->transform(), {1, 0, 0}, {{0, 2, 0}, {2, 2, 0}});
    Frame();
    LineRenderer* line = s->lineRenderer.get();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(s->sourceSpline.get(),
              s->transform()->parent()->GetComponent<BezierSplineComponent>())
        << "the parent's curve, when left empty";
    EXPECT_TRUE(line->useWorldSpace) << "the points are world points";
    ASSERT_EQ(line->positionCount(), 21) << "the start and 20 samples of the one segment";
    const float shift = 3 * TanDeg(25), height = -1 + 3 * TanDeg(30) * 0.8f;
    for (int i = 0; i < line->positionCount(); ++i) {
        SCOPED_TRACE(i);
        ExpectNear(line->GetPosition(i), {1 + 2.0f * i / 20 + shift, height, 0.1f}, 1e-3f);
    }
}

TEST_F(LineShadowTest, WithoutACurveOfTwoPointsOrAFloorNothingIsDrawn) {
    struct Case {
        const char* what;
        std::vector<Vec3> points;
        bool withFloor;
    } cases[] = {
        {"one control point", {{0, 1, 0}}, true},
        {"no control point", {}, true},
        {"no floor anywhere above it", {{0, 1, 0}, {1, 1, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* room = GameObject::Create("Room");
        if (c.withFloor) shadowtest::MakeLight({}, 0, -25, 0, 0.8f, room->transform());
        game::LineShadow* s = Curve(room->transform(), {}, c.points);
        s->GetComponent<LineRenderer>()->SetPositions({{0, 0, 0}, {1, 1, 0}});
        Frame();
        EXPECT_EQ(s->GetComponent<LineRenderer>()->positionCount(), 0);
        DestroyImmediate(room);
    }
}

class CableShadowTest : public cabletest::CableTest {
protected:
    Vec3 Projected(Vec3 p) {
        return game::ShadowUtils::GetProjectedPoint(p, *light.settings, *light.target, 0);
    }
    shadowtest::Light light;
};

TEST_F(CableShadowTest, ACableShadowRunsFromTheShadowOfOneItemToTheOtherAndFollowsThePlug) {
    GameObject* room = GameObject::Create("Room");
    light = shadowtest::MakeLight({0, -1, 0}, 0, -19.3f, 14, 0.8f, room->transform());
    game::Cable* cable = MakeCable({.curve = {{-3, 3, 0}, {-2, 0, 0}, {1, -0.5f, 0}, {2, 0, 0}}});
    plug->SetBodyType(RigidbodyType2D::Static);
    cable->transform()->SetParent(room->transform(), true);
    GameObject* shadow =
        Instantiate(TemplateRef("templates/cable-shadow.json"), cable->transform());
    ASSERT_NE(shadow, nullptr);
    auto* line = shadow->GetComponent<LineRenderer>();
    runtime.StepSeconds(1);  // the links settle

    const int n = line->positionCount();
    EXPECT_EQ(n, 20 * cable->line->spline().segmentCount() + 1);
    auto expectEndsOnItems = [&] {
        ExpectNear(line->GetPosition(0), Projected(anchor->transform()->position()), 0.05f);
        ExpectNear(line->GetPosition(line->positionCount() - 1),
                   Projected(plug->transform()->position()), 0.05f);
    };
    expectEndsOnItems();
    // The cable hangs between its items: its shadow lies between theirs, on the floor's depth
    // below the high anchor's.
    for (int i = 0; i < n; ++i) EXPECT_LT(line->GetPosition(i).y, line->GetPosition(0).y + 1e-3f);

    plug->transform()->SetPosition({2.5f, 2, 0});
    runtime.StepSeconds(1);
    expectEndsOnItems();
    // Three units above the floor: 3 tan 19.3° to the right, 3 × 0.8 tan 14° back.
    ExpectNear(line->GetPosition(line->positionCount() - 1),
               {2.5f + 3 * TanDeg(19.3f), -1 + 3 * 0.8f * TanDeg(14), 0}, 0.05f);
}

}  // namespace
