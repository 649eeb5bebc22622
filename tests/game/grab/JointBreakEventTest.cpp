// The joint-break watcher on its own, as designers use it beside props: a load that must last
// before the joint gives, one break per overload, and a time step it cannot measure with.
#include <gmock/gmock.h>
#include "GrabTestSupport.h"
#include "engine/core/Runtime.h"
#include "engine/physics/DistanceJoint2D.h"

using namespace engine;
using game::JointBreakEvent;

namespace grabtest {
namespace {

class JointBreakEventTest : public GrabTest {
protected:
    // A 1 kg weight hanging from the world on a rope one unit long: it pulls with its weight.
    JointBreakEvent* HangingWeight() {
        Physics2D::SetGravity({0, -10});
        weight = Box("weight", {0, -1}, {0.2f, 0.2f});
        rope = weight->gameObject()->AddComponent<DistanceJoint2D>();
        rope->SetConnectedAnchor({0, 0});
        rope->SetDistance(1);
        auto* watcher = weight->gameObject()->AddComponent<JointBreakEvent>();
        // The force of a 0.02 s step: what the weight really pulls with.
        watcher->timeStep = Time::fixedDeltaTime();
        watcher->onBreak.AddListener([this] { breaks.push_back(Time::time()); });
        return watcher;
    }
    Rigidbody2D* weight = nullptr;
    DistanceJoint2D* rope = nullptr;
    std::vector<double> breaks;
};

TEST_F(JointBreakEventTest, TheJointBreaksOnceTheLoadHasLastedMinForceTime) {
    struct Case {
        const char* what;
        float breakForce, minForceTime;
        bool breaks;
    };
    const Case cases[] = {
        {"overloaded for long enough", 5, 0.5f, true},
        {"overloaded at once", 5, 0, true},
        {"never overloaded", 12, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        breaks.clear();
        JointBreakEvent* watcher = HangingWeight();
        watcher->breakForce = c.breakForce;
        watcher->minForceTime = c.minForceTime;
        const double start = Time::time();
        Frames(90);
        if (!c.breaks) {
            EXPECT_TRUE(breaks.empty());
            EXPECT_NEAR(watcher->currentForce, 10, 0.5f) << "it measures the weight";
            EXPECT_TRUE(rope->enabled());
        } else {
            ASSERT_EQ(breaks.size(), 1u) << "one break, one onBreak";
            // The weight is felt from the first step; the break waits out minForceTime.
            EXPECT_GE(breaks[0] - start, c.minForceTime);
            EXPECT_LT(breaks[0] - start, c.minForceTime + 0.06);
            EXPECT_FALSE(rope->enabled());
            EXPECT_EQ(watcher->currentForce, 0) << "a disabled joint pulls with nothing";
            EXPECT_EQ(watcher->breakTime, 0);
            EXPECT_LT(weight->position().y, -2) << "the weight fell";
        }
        DestroyImmediate(weight->gameObject());
    }
}

TEST_F(JointBreakEventTest, ALoadThatEasesOffStartsTheCountAgain) {
    JointBreakEvent* watcher = HangingWeight();
    watcher->breakForce = 5;
    watcher->minForceTime = 0.3f;
    Frames(12);  // 0.2 s of load
    weight->SetGravityScale(0);
    weight->SetVelocity({0, 0});
    Frames(3);
    EXPECT_EQ(watcher->breakTime, 0);
    weight->SetGravityScale(1);
    Frames(12);
    EXPECT_TRUE(breaks.empty()) << "0.2 s twice is not 0.3 s in one go";
    Frames(12);
    EXPECT_EQ(breaks.size(), 1u);
}

TEST_F(JointBreakEventTest, ATimeStepThatIsNotPositiveIsReportedOnceAndNothingBreaks) {
    JointBreakEvent* watcher = HangingWeight();
    watcher->breakForce = 1;
    watcher->timeStep = 0;
    Frames(30);
    EXPECT_TRUE(breaks.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "timeStep must be above 0"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "weight"));
}

}  // namespace
}  // namespace grabtest
