// Where a light throws the shadow of a point: level, turned, lowered and lifted floors, a
// light that reaches back across the floor, a light parallel to the floor, and how shadows
// find their light and floor.
#include <gtest/gtest.h>
#include <cmath>
#include "engine/core/Application.h"
#include "game/shadows/ShadowUtils.h"
#include "support/EngineTest.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/game/shadows/ShadowFixture.h"

using namespace engine;
using shadowtest::MakeLight;
using shadowtest::TanDeg;
namespace ShadowUtils = game::ShadowUtils;

namespace {

class ShadowProjectionTest : public EngineTest {};

struct ProjectionCase {
    const char* what;
    Vec3 floor;
    float floorRotation, lightAngle, lightAngleZ, zDepth;
    Vec3 point, expected;
};

TEST_F(ShadowProjectionTest, APointFallsOntoItsFloorAlongTheLight) {
    const float c10 = std::cos(10 * Mathf::Deg2Rad), s10 = std::sin(10 * Mathf::Deg2Rad);
    const float shift15 = -TanDeg(-15);  // a = tan(-25° + 10°)
    const ProjectionCase cases[] = {
        {"flat light: 1 unit up falls 0.4663 to +x", {}, 0, -25, 0, 0, {2, 1, 0}, {2.4663f, 0, 0}},
        {"a point on the floor is its own shadow", {}, 0, -25, 30, 0, {-3, 0, 0}, {-3, 0, 0}},
        {"the floor turned by 10° turns the light",
         {},
         10,
         -25,
         0,
         0,
         {-s10, c10, 0},
         {shift15 * c10, shift15 * s10, 0}},
        {"shadowZOffset 1 lowers the floor by 0.8", {}, 0, 0, 0, 1, {3, 0, 0}, {3, -0.8f, 0}},
        {"lightAngleZ 45 lifts it to 0.8 of its height", {}, 0, 0, 45, 0, {1, 2, 0}, {1, 1.6f, 0}},
        {"a floor away from the origin", {5, -2, 0}, 0, -25, 0, 0, {5, -1, 0}, {5.4663f, -2, 0}},
    };
    for (const ProjectionCase& c : cases) {
        SCOPED_TRACE(c.what);
        shadowtest::Light light = MakeLight(c.floor, c.floorRotation, c.lightAngle, c.lightAngleZ);
        const Vec3 got =
            ShadowUtils::GetProjectedPoint(c.point, *light.settings, *light.target, c.zDepth);
        rendertest::ExpectNear(got, c.expected, 1e-3f);
        // The form for many points gives the same with the floor built once.
        const Matrix4 ground =
            ShadowUtils::GetGroundMatrix(*light.target, c.zDepth, *light.settings);
        rendertest::ExpectNear(
            ShadowUtils::GetProjectedPoint(c.point, *light.settings, *light.target, ground,
                                           ground.Inverse()),
            got, 1e-5f);
        DestroyImmediate(light.object);
    }
}

// A light running along the floor would throw a shadow infinitely far (tan 90°): the slant is
// held at 85°, so the shadow is long, finite, and on the side the light points to.
TEST_F(ShadowProjectionTest, ALightParallelToTheFloorThrowsALongFiniteShadow) {
    const float limit = TanDeg(game::ShadowSettings::kMaxLightAngle);
    struct Case {
        const char* what;
        float floorRotation, lightAngle;
        float expectedX;  // of the point (0, 1)'s shadow, in floor space
    } cases[] = {
        {"light at 90°", 0, 90, -limit},
        {"light at -90°", 0, -90, limit},
        {"light at 270° is light at -90°", 0, 270, limit},
        {"80° on a floor turned by 10°", 10, 80, -limit},
        {"beyond: 120° is -60°", 0, 120, TanDeg(60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shadowtest::Light light = MakeLight({}, c.floorRotation, c.lightAngle, 90);
        const Vec3 up = light.object->transform()->TransformDirection({0, 1, 0});
        const Vec3 got = ShadowUtils::GetProjectedPoint(up, *light.settings, *light.target, 0);
        ASSERT_TRUE(std::isfinite(got.x) && std::isfinite(got.y));
        const Vec3 local = light.object->transform()->InverseTransformPoint(got);
        EXPECT_NEAR(local.x, c.expectedX, 1e-3f);
        // lightAngleZ 90 (the light along the floor's depth): as far back as 85° reaches.
        EXPECT_NEAR(local.y, limit * 0.8f, 1e-3f);
        // A point on the floor stays at its foot, whatever the light.
        const Vec3 onFloor = light.object->transform()->TransformPoint({2, 0, 0});
        const Vec3 foot =
            ShadowUtils::GetProjectedPoint(onFloor, *light.settings, *light.target, 0);
        EXPECT_NEAR(light.object->transform()->InverseTransformPoint(foot).y, 0, 1e-4f);
        DestroyImmediate(light.object);
    }
}

// Computed once in a release build; a development build reads an edit made while running.
TEST_F(ShadowProjectionTest, TheDepthSlantIsCachedExceptInADevelopmentBuild) {
    const bool wasDevelopment = Application::isDevelopmentBuild();
    for (bool development : {false, true}) {
        SCOPED_TRACE(development ? "development" : "release");
        Application::SetDevelopmentBuild(development);
        shadowtest::Light light = MakeLight({}, 0, 0, 45);
        EXPECT_NEAR(light.settings->lightAngleTanZ(), 1, 1e-5f);
        light.settings->lightAngleZ = 0;
        EXPECT_NEAR(light.settings->lightAngleTanZ(), development ? 0 : 1, 1e-5f);
        DestroyImmediate(light.object);
    }
    Application::SetDevelopmentBuild(wasDevelopment);
}

TEST_F(ShadowProjectionTest, ShadowsFindTheNearestLightUpTheirHierarchy) {
    // Scene: Story / { Sub A / { Light A, Figure / Shadow / Inner Light }, Sub B / { Light B } }
    GameObject* story = GameObject::Create("Story");
    GameObject* subA = GameObject::Create("Sub A", story->transform());
    GameObject* subB = GameObject::Create("Sub B", story->transform());
    shadowtest::Light a = MakeLight({}, 0, -25, 0, 0.8f, subA->transform());
    shadowtest::Light b = MakeLight({}, 0, -25, 0, 0.8f, subB->transform());
    GameObject* figure = GameObject::Create("Figure", subA->transform());
    GameObject* shadow = GameObject::Create("Shadow", figure->transform());
    GameObject* deep = GameObject::Create("Deep", shadow->transform());

    EXPECT_EQ(ShadowUtils::FindShadowSettings(shadow), a.settings)
        << "from the sub-scene's children";
    EXPECT_EQ(ShadowUtils::FindShadowTarget(shadow), a.target);
    EXPECT_EQ(ShadowUtils::FindShadowSettings(subB), b.settings);

    // Settings look at direct children only; targets at every active descendant.
    shadowtest::Light inner = MakeLight({}, 0, -25, 0, 0.8f, deep->transform());
    EXPECT_EQ(ShadowUtils::FindShadowSettings(figure), a.settings) << "a grandchild's is not seen";
    EXPECT_EQ(ShadowUtils::FindShadowSettings(shadow), a.settings);
    EXPECT_EQ(ShadowUtils::FindShadowSettings(deep), inner.settings) << "its own child's";
    EXPECT_EQ(ShadowUtils::FindShadowTarget(figure), inner.target) << "a descendant's, depth first";
    deep->SetActive(false);
    EXPECT_EQ(ShadowUtils::FindShadowTarget(figure), a.target) << "inactive ones are skipped";

    // Without a light up the hierarchy: the first settings among the loaded objects, and no
    // floor at all.
    GameObject* loose = GameObject::Create("Loose");
    EXPECT_EQ(ShadowUtils::FindShadowSettings(loose), a.settings);
    EXPECT_EQ(ShadowUtils::FindShadowTarget(loose), nullptr);
    DestroyImmediate(story);
    EXPECT_EQ(ShadowUtils::FindShadowSettings(loose), nullptr);
}

}  // namespace
