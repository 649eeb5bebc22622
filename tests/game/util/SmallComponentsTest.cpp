// Follow, Rotate and WaveMovement, and every utility component named by data with the
// defaults a new component gets.
#include <gmock/gmock.h>
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/data/DataPaths.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "game/util/Follow.h"
#include "game/util/ObjectInstantiator.h"
#include "game/util/Rotate.h"
#include "game/util/WaveMovement.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

using SmallComponentsTest = EngineTest;

TEST_F(SmallComponentsTest, FollowKeepsItsObjectOnTheTargetWithOrWithoutTheFirstOffset) {
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition({1, 1, 0});
    auto* keep = GameObject::Create("Keep")->AddComponent<game::Follow>();
    keep->transform()->SetPosition({3, 0, 0});
    keep->target = target->transform();
    keep->keepInitialOffset = true;
    auto* stick = GameObject::Create("Stick")->AddComponent<game::Follow>();
    stick->target = target->transform();
    // The offset is taken in this first frame, before the target moves: (3,0) minus (1,1) is
    // (2,-1). With the target at (5,5) that gives (7,4), while the follower without an offset sits
    // on the target itself.
    runtime.StepFrame();
    target->transform()->SetPosition({5, 5, 0});
    runtime.StepFrame();
    EXPECT_EQ(keep->transform()->position(), Vec3(7, 4, 0));
    EXPECT_EQ(stick->transform()->position(), Vec3(5, 5, 0));
    DestroyImmediate(target);
    // Two frames, so that a warning repeated each frame would make four instead of two.
    runtime.StepFrames(2);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2) << "one warning each, once, when the target goes";
}

TEST_F(SmallComponentsTest, RotateTurnsOncePerPeriodAndWaveMovementFollowsASine) {
    auto* rotate = GameObject::Create("Wheel")->AddComponent<game::Rotate>();
    rotate->period = 2;
    GameObject* parent = GameObject::Create("Float");
    // Moved off the origin to show that the wave acts on the local position: a world height would
    // include the parent's 10.
    parent->transform()->SetPosition({10, 10, 0});
    auto* wave =
        GameObject::Create("Buoy", parent->transform())->AddComponent<game::WaveMovement>();
    wave->amplitude = 2;
    wave->frequency = 0.5f;
    // With a period of 2 s, 0.5 s is a quarter turn: angle counts turns and reads 0.25, the
    // rotation 90 degrees. The wave at 0.5 cycles a second has also done a quarter of its cycle,
    // so its sine is 1 and the height equals the amplitude, 2.
    runtime.StepFrames(15, 1 / 30.f);  // 0.5 s
    EXPECT_NEAR(rotate->angle, 0.25f, 1e-5);
    EXPECT_NEAR(rotate->transform()->rotation(), 90, 1e-3);
    EXPECT_NEAR(wave->transform()->localPosition().y, 2 * std::sin(0.5f * Mathf::PI), 1e-5);
    EXPECT_EQ(wave->transform()->localPosition().x, 0);
}

class UtilDataTest : public EngineTest {
protected:
    UtilDataTest() {
        // The roots must point at the temporary directory before the reload, or the settings would
        // be read from the earlier roots.
        DataPaths::SetRoots({dir.path()});
        ProjectSettings::Reload();
    }
    ~UtilDataTest() override { ProjectSettings::Reload(); }
    testsupport::TempDir dir;
};

TEST_F(UtilDataTest, DataNamesEveryUtilityComponentAndGetsTheDefaults) {
    // The follow target and the template refer to the Spark by its id. Fields left out, such as
    // the period or the amplitude, must keep the component's own defaults, even where another
    // field of the same component is given, as with the frequency.
    dir.Write("scenes/util.json", R"({"objects": [
      {"id": 1, "name": "Spark", "active": false},
      {"name": "Tools", "components": [
        {"class": "Follow", "fields": {"target": {"ref": 1}, "keepInitialOffset": true}},
        {"class": "Rotate"}, {"class": "WaveMovement", "fields": {"frequency": 3}},
        {"class": "ObjectInstantiator", "fields": {"template": {"ref": 1}, "startPoolSize": 2}},
        {"class": "DisplaySpring"}, {"class": "DrawBoxCollider"}, {"class": "DrawCircleCollider"},
        {"class": "DrawGizmo"}, {"class": "ShowScreenSize"}, {"class": "ExcludeInBuild"}]}]})");
    SceneManager::LoadScene("util");
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty());
    GameObject* tools = FindRootObject("Tools");
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(tools->GetComponent<game::Follow>()->keepInitialOffset);
    EXPECT_EQ(tools->GetComponent<game::Rotate>()->period, 1);
    EXPECT_EQ(tools->GetComponent<game::WaveMovement>()->amplitude, 1);
    EXPECT_EQ(tools->GetComponent<game::WaveMovement>()->frequency, 3);
    auto* inst = tools->GetComponent<game::ObjectInstantiator>();
    EXPECT_TRUE(inst->usePooling);
    // The pool was filled in the course of loading, with startPoolSize and the template already
    // read from the data.
    EXPECT_EQ(inst->objectPool().pool.size(), 2u);
    // Ten components are named in the scene and the object has one more without being told. A
    // class name the loader did not turn into a component would leave the count short.
    EXPECT_EQ(tools->components().size(), 11u);
}

}  // namespace
