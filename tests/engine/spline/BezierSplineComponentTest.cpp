/*
 * Loads small scenes from JSON and checks that the component's fields arrive as a built spline,
 * and that a wrong value is reported with its place in the data. The fixture points the data root
 * at a temporary folder before a scene is loaded from it.
 */
#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/data/DataPaths.h"
#include "engine/data/Instantiate.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/spline/BezierSplineComponent.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {
class BezierSplineComponentTest : public EngineTest {
protected:
    BezierSplineComponentTest() {
        DataPaths::SetRoots({dir.path()});
        // Must follow SetRoots, so that the settings are read with this test's folder as the root.
        ProjectSettings::Reload();
    }
    // Members are destroyed after this body, so the folder still exists during the reload.
    ~BezierSplineComponentTest() override { ProjectSettings::Reload(); }
    testsupport::TempDir dir;
};
}  // namespace

TEST_F(BezierSplineComponentTest, TheDesignersCurveComesFromSceneDataBuilt) {
    dir.Write("scenes/cable.json", R"({"objects": [
      {"name": "Cable", "components": [{"class": "BezierSplineComponent", "fields": {
        "stepCount": 4, "reparametrization": "Simple",
        "points": [{"position": [0, 0, 0], "type": "Corner"},
                   {"position": [2, 0, 0], "type": "BezierCorner", "control1": [-0.5, 0, 0]},
                   {"position": [2, 3, 0], "type": "Corner"}]}}]}
    ]})");
    SceneManager::LoadScene("cable");
    ASSERT_EQ(log.Count(LogLevel::Error), 0);
    auto* c = FindRootObject("Cable")->GetComponent<BezierSplineComponent>();
    ASSERT_NE(c, nullptr);
    BezierSpline& s = c->spline();
    EXPECT_EQ(s.pointCount(), 3);
    EXPECT_EQ(s.stepCount(), 4);
    EXPECT_EQ(s.reparametrization(), SplineReparametrization::Simple);
    EXPECT_EQ(s.point(1).type, SplinePointType::BezierCorner);
    // The legs are 2 and 3 long and stay straight: the middle point's control1 lies on the first
    // leg and its control2 is left out. The test never calls Build itself.
    EXPECT_NEAR(s.length(), 5.0f, 1e-4f);
    // The same spline on every call, so edits by code persist.
    s.RemoveAllPoints();
    EXPECT_EQ(c->spline().pointCount(), 0);
}

TEST_F(BezierSplineComponentTest, AWrongPointTypeIsADataErrorNamingTheField) {
    dir.Write("scenes/bad.json", R"({"objects": [
      {"name": "Cable", "components": [{"class": "BezierSplineComponent", "fields": {
        "points": [{"position": [0, 0, 0], "type": "Curvy"}]}}]}
    ]})");
    std::string message;
    try {
        SceneManager::LoadScene("bad");
    } catch (const std::exception& e) {
        message = e.what();
    }
    // The error may be thrown or logged, so both texts are joined before the search.
    for (const auto& e : log.entries()) message += e.message;
    EXPECT_NE(message.find("points[0]"), std::string::npos) << message;
    // The data says "Curvy", so this word can only come from the message naming a type that is
    // accepted.
    EXPECT_NE(message.find("\"BezierCorner\""), std::string::npos) << message;
}
