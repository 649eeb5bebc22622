// A finger's capped pull on a cable's plug, at 60 and at 30 frames per second: the chain may
// swing and go taut but never visibly stretches or flies apart.
#include <gmock/gmock.h>
#include <cmath>
#include "CableTestSupport.h"

using namespace engine;
using game::Cable;

namespace cabletest {
namespace {

struct Pull {
    float widestGap = 0;  // the widest any hinge opened, world units
    float farthest = 0;   // the farthest any link got from the anchor
    bool finite = true;
    bool heldThroughout = true;
};

class CablePullTest : public CableTest {
protected:
    // The plug is dragged beyond the cable's reach in one second (10 units a second), held
    // there against the cap, then swept round the anchor.
    Pull DragPlug(Cable* cable, float fps) {
        const float dt = 1 / fps;
        runtime.StepFrames(int(fps / 2), dt);
        Down(0, plug->position());
        runtime.StepFrame(dt);
        Pull out;
        const Vec2 from = plug->position(), far{7, -3};
        const Vec2 centre = anchor->position();
        for (int i = 0; i < int(fps * 4); ++i) {
            const float t = float(i) / fps;
            Vec2 finger = far;
            if (t < 1) finger = Vec2::Lerp(from, far, t);
            if (t >= 2) {
                const float a = -0.405f + (t - 2) * 1.2f;
                finger = Vec2{std::cos(a), std::sin(a)} * 7.6f;
            }
            Move(0, finger);
            runtime.StepFrame(dt);
            out.heldThroughout = out.heldThroughout && Held(0) == plug;
            const float gap = WidestHingeGap(cable);
            out.finite = out.finite && std::isfinite(gap);
            out.widestGap = std::max(out.widestGap, gap);
            for (auto& item : cable->cableItems)
                out.farthest =
                    std::max(out.farthest, (item->rb2d->position() - centre).magnitude());
        }
        Lift(0);
        return out;
    }
};

// Half a link's width at 80 pixels a unit is 6 pixels; 0.05 units (4 pixels, a tenth of a
// link) is the widest a hinge may open before a joint shows as a kink or a stretched cable.
constexpr float kVisibleGap = 0.05f;

TEST_F(CablePullTest, TheCappedPullOfAFingerNeitherStretchesNorExplodesTheCable) {
    for (float fps : {60.0f, 30.0f})
        for (float plugMass : {0.2f, 0.5f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << fps << " fps, plug of " << plugMass << " kg");
            Cable* cable = MakeCable(
                {.curve = {{-3, 1}, {-1, 0}, {1, 0.5f}, {2.5f, 1}}, .plugMass = plugMass});
            const float reach = cable->lengthLimitJoint->distance();
            Pull pull = DragPlug(cable, fps);
            EXPECT_TRUE(pull.heldThroughout);
            EXPECT_TRUE(pull.finite);
            EXPECT_LT(pull.widestGap, kVisibleGap);
            EXPECT_LT(pull.farthest, reach + kVisibleGap) << "no link beyond the chain's reach";
            DestroyImmediate(cable->gameObject());
            DestroyImmediate(anchor->gameObject());
            DestroyImmediate(plug->gameObject());
        }
}

TEST_F(CablePullTest, FingersTakeThePlugAndNeverTheLinks) {
    // A finger on a link between two hinges would pull it at the cap with nothing to carry
    // the pull (hinges opened by 0.11 in a trial), so the links keep out of reach.
    Cable* cable = MakeCable({.curve = {{-3, 1}, {-1, 0}, {1, 0.5f}, {2.5f, 1}}});
    runtime.StepFrames(30);
    Down(0, cable->cableItems[5]->rb2d->worldCenterOfMass());
    Frame();
    EXPECT_EQ(Held(0), nullptr);
    Lift(0);
    // Where the last link lies over the plug, the plug is taken.
    Down(1, plug->position() + Vec2{-0.1f, 0});
    Frame();
    EXPECT_EQ(Held(1), plug);
}

TEST_F(CablePullTest, WithoutTheLengthLimitTheSamePullOpensTheHingesVisibly) {
    // The reason for the limit: the hinges alone give under the capped pull of a plug that
    // is heavier than a link.
    CableSetup setup{.curve = {{-3, 1}, {-1, 0}, {1, 0.5f}, {2.5f, 1}}, .plugMass = 0.5f};
    anchor = Box("anchor", setup.curve.front().xy(), {0.3f, 0.3f}, 0, RigidbodyType2D::Static);
    plug = Box("plug", setup.curve.back().xy(), {0.4f, 0.3f});
    plug->SetMass(setup.plugMass);
    GameObject* go = GameObject::Create("Cable");
    go->SetActive(false);
    auto* spline = go->AddComponent<BezierSplineComponent>();
    for (Vec3 p : setup.curve) spline->points.push_back({.position = p});
    Cable* cable = go->AddComponent<Cable>();
    cable->limitLength = false;
    cable->startItem = anchor->gameObject();
    cable->endItem = plug->gameObject();
    cable->inbetweenItemTemplate = kLinkTemplate;
    go->SetActive(true);
    ASSERT_EQ(cable->lengthLimitJoint.get(), nullptr);
    EXPECT_GT(DragPlug(cable, 60).widestGap, kVisibleGap);
}

}  // namespace
}  // namespace cabletest
