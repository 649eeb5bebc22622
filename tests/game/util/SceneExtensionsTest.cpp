// Delayed actions and their host, the active-flag helper, the shake, and finding
// components by interface.
#include <gmock/gmock.h>
#include <cmath>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/util/IPoolReturnHandler.h"
#include "game/util/SceneExtensions.h"
#include "support/EngineTest.h"

using namespace engine;
namespace scene = game::SceneExtensions;

namespace {

class Host : public Component {
    ENGINE_CLASS(Host, Component)
};
// Counts changes from inactive to active, which makes a needless SetActive distinguishable from
// one that did something.
class EnableCounter : public Component {
    ENGINE_CLASS(EnableCounter, Component)
public:
    int enables = 0;
    void OnEnable() override { ++enables; }
};
class Resettable : public Component, public game::IPoolReturnHandler {
    ENGINE_CLASS(Resettable, Component)
public:
    void ResetForPooling() override {}
};

class SceneExtensionsTest : public EngineTest {
protected:
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
    int calls = 0;
};

TEST_F(SceneExtensionsTest, ADelayOfExactlyZeroRunsTheActionInsideTheCall) {
    // Inactive on purpose: the action must not depend on the host being able to run anything
    // later.
    host->gameObject()->SetActive(false);
    scene::DelayedAction(host, 0, [this] { ++calls; });
    EXPECT_EQ(calls, 1) << "at once, even for an inactive host";
}

TEST_F(SceneExtensionsTest, AnyOtherDelayWaitsThatMuchScaledGameTime) {
    // At 1/60 s a frame, five frames make about 0.083 s, still short of 0.1 s, and the sixth
    // reaches it.
    scene::DelayedAction(host, 0.1f, [this] { ++calls; });
    EXPECT_EQ(calls, 0);
    runtime.StepFrames(5);
    EXPECT_EQ(calls, 0);
    runtime.StepFrame();
    EXPECT_EQ(calls, 1) << "six frames of 1/60 s";
    // Far shorter than a frame, but it still goes through the wait and runs in the next step, not
    // inside the call.
    scene::DelayedAction(host, 1e-6f, [this] { ++calls; });
    EXPECT_EQ(calls, 1) << "a tiny delay is not zero";
    runtime.StepFrame();
    EXPECT_EQ(calls, 2);
    // Sixty frames would be far more than the 0.05 s asked for, but at scale 0 each adds nothing
    // to game time.
    Time::SetTimeScale(0);
    scene::DelayedAction(host, 0.05f, [this] { ++calls; });
    runtime.StepFrames(60);
    EXPECT_EQ(calls, 2) << "no game time passes while paused";
}

TEST_F(SceneExtensionsTest, APendingActionIsDroppedWhenItsHostGoesAway) {
    scene::DelayedAction(host, 0.1f, [this] { ++calls; });
    scene::DelayedActionOneFrame(host, [this] { ++calls; });
    // Going inactive drops both pending actions, and being active again before the next frame does
    // not bring them back.
    host->gameObject()->SetActive(false);
    host->gameObject()->SetActive(true);
    runtime.StepFrames(10);
    EXPECT_EQ(calls, 0);
    scene::DelayedAction(host, 0.1f, [this] { ++calls; });
    DestroyImmediate(host->gameObject());
    // Ten frames are about 0.17 s, well past the 0.1 s delay, so an action that had survived would
    // have run.
    runtime.StepFrames(10);
    EXPECT_EQ(calls, 0);
}

TEST_F(SceneExtensionsTest, OneFrameAndEndOfFrameActionsRunWhenSaid) {
    std::vector<std::string> order;
    // The frame number is read when the action runs, so the text records both the order and the
    // frame. Both land in frame 1, the waiting action ahead of the end-of-frame one.
    scene::DelayedActionOneFrame(
        host, [&] { order.push_back("next frame " + std::to_string(Time::frameCount())); });
    scene::DoActionAtEndOfFrame(
        host, [&] { order.push_back("end of frame " + std::to_string(Time::frameCount())); });
    EXPECT_TRUE(order.empty());
    runtime.StepFrame();
    EXPECT_THAT(order, ::testing::ElementsAre("next frame 1", "end of frame 1"));
}

TEST_F(SceneExtensionsTest, DoActionAtEndOfFrameOnAnInactiveHostNeverRuns) {
    host->gameObject()->SetActive(false);
    scene::DoActionAtEndOfFrame(host, [this] { ++calls; });
    // The host is active again by the end of the frame, yet the action stays dropped: what counts
    // is its state at the moment of the call.
    host->gameObject()->SetActive(true);
    runtime.StepFrames(2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "nothing to warn of: that is the rule";
}

TEST_F(SceneExtensionsTest, SetActiveWithCheckLeavesAnUnchangedFlagAlone) {
    auto* counter = host->gameObject()->AddComponent<EnableCounter>();
    scene::SetActiveWithCheck(host->gameObject(), true);
    EXPECT_EQ(counter->enables, 1) << "only the one of AddComponent";
    // A real change each way: off, then on, which raises the count from 1 to 2, while the call
    // with an unchanged flag added nothing.
    scene::SetActiveWithCheck(host->gameObject(), false);
    scene::SetActiveWithCheck(host->gameObject(), true);
    EXPECT_EQ(counter->enables, 2);
}

TEST_F(SceneExtensionsTest, AShakeMovesTheLocalPositionWithinItsStrengthAndEndsAtTheOrigin) {
    GameObject* rig = GameObject::Create("Rig");
    GameObject* cam = GameObject::Create("Cam", rig->transform());
    Curve curve = Curve::Constant(0, 2, 1);
    // The strength is the full width of the movement: 0.2 allows 0.1 to either side of the origin.
    // The constant curve keeps it at that strength throughout.
    Tween shake = scene::Shake(cam->transform(), curve, {0.2f, 0});
    bool moved = false;
    for (int i = 0; i < 20; ++i) {
        runtime.StepFrame();
        Vec3 p = cam->transform()->localPosition();
        EXPECT_LE(std::abs(p.x), 0.1f);
        EXPECT_EQ(p.y, 0) << "no vertical strength";
        // Staying at the origin would satisfy the bounds above as well, so at least one real
        // offset is required.
        moved = moved || p.x != 0;
    }
    EXPECT_TRUE(moved);
    runtime.StepFrames(20);
    EXPECT_FALSE(shake.isRunning());
    EXPECT_EQ(cam->transform()->localPosition(), Vec3(0, 0, 0));
}

// The strength curve is read over its whole length in the course of the shake. Two shakes
// run side by side on the same noise, one at full strength throughout: the ratio of their
// offsets is the curve's value, here rising from 0 at the start to 1 at the end over keys
// that span two units of curve time.
TEST_F(SceneExtensionsTest, AShakeFollowsAStrengthCurveThatChangesOverItsLength) {
    GameObject* steady = GameObject::Create("Steady", GameObject::Create("RigA")->transform());
    GameObject* rising = GameObject::Create("Rising", GameObject::Create("RigB")->transform());
    Tween full = scene::Shake(steady->transform(), Curve::Constant(0, 2, 1), {1, 1});
    // Halfway through, the curve is read at time 1 of 2 and gives 0.5, so a steady offset of 0.4
    // goes with a rising one of 0.2.
    Tween ramp = scene::Shake(rising->transform(), Curve::Linear(0, 0, 2, 1), {1, 1});
    std::vector<float> ratios;
    while (ramp.isRunning()) {
        runtime.StepFrame();
        // The step that ends the shake puts the object back at the origin, which would add a false
        // ratio of 0 at the end.
        if (!ramp.isRunning()) break;
        Vec3 a = steady->transform()->localPosition(), b = rising->transform()->localPosition();
        // Compares along the axis where the steady shake is further out, since dividing by an
        // offset near zero would magnify rounding errors. Frames where both axes are nearly zero
        // are left out.
        float big = std::abs(a.x) > std::abs(a.y) ? a.x : a.y;
        float small = std::abs(a.x) > std::abs(a.y) ? b.x : b.y;
        if (std::abs(big) > 1e-4f) ratios.push_back(small / big);
    }
    // Fatal on failure, because front() and back() need a filled vector.
    ASSERT_GE(ratios.size(), 10u);
    EXPECT_LT(ratios.front(), 0.2f);
    EXPECT_GT(ratios.back(), 0.8f) << "the curve's last key is reached, not its middle";
    // The curve never falls, so neither may the ratios; the 1e-4 is room for rounding.
    for (size_t i = 1; i < ratios.size(); ++i) EXPECT_GE(ratios[i], ratios[i - 1] - 1e-4f);
    EXPECT_EQ(rising->transform()->localPosition(), Vec3(0, 0, 0));
    (void)full;
}

TEST_F(SceneExtensionsTest, ComponentsAreFoundByInterfaceAndInInactiveChildren) {
    GameObject* root = GameObject::Create("Root");
    auto* first = root->AddComponent<Resettable>();
    // Stands between the two matches to show that a component without the interface is passed over
    // and the others keep their order.
    root->AddComponent<Host>();
    auto* second = root->AddComponent<Resettable>();
    EXPECT_THAT(scene::GetComponentsImplementing<game::IPoolReturnHandler>(root),
                ::testing::ElementsAre(first, second));
    GameObject* hidden = GameObject::Create("Hidden", root->transform());
    // The search starts at an object that is itself inactive and has no Host, so it must go down
    // to the child.
    hidden->SetActive(false);
    auto* deep = GameObject::Create("Deep", hidden->transform())->AddComponent<Host>();
    EXPECT_EQ(scene::GetComponentInChildrenIncludeInactive<Host>(hidden), deep);
    EXPECT_NE(scene::GetComponentInChildrenIncludeInactive<Host>(root), deep) << "its own first";
}

}  // namespace
