// Slider helpers: the motor that drives toward a normalised target and its glide, the
// trigger that reports arrivals at the limits, the fix that turns an object's rotation into
// the slider's axis, and the follower that passes on a source slider's moves in steps and
// ends the sub-scene at an end stop.
#include <string>
#include <vector>
#include "engine/core/Mathf.h"
#include "game/core/StoryEvents.h"
#include "game/core/SubSceneState.h"
#include "game/joints/JointTestSupport.h"
#include "game/joints/SetMotorTarget.h"
#include "game/joints/SliderJointFix.h"
#include "game/joints/SliderLimitTrigger.h"
#include "game/joints/SliderMotorTarget.h"

using namespace engine;
using game::SliderMotorTarget;

namespace {

// The sliders here run along +x from a static base to a loose knob. A limit range of 0 to 2 means
// that a normalised place n lies at translation 2n, which is how most expected values below come
// about.
class SliderTest : public jointtest::JointTest {
protected:
    // Sets only the speed and the outer fade distance; tests that depend on other settings change
    // them afterwards.
    SliderMotorTarget* Motor(SliderJoint2D* slider) {
        auto* m = slider->gameObject()->AddComponent<SliderMotorTarget>();
        m->speed = 4;
        m->fadeDistance = 0.5f;
        return m;
    }
};

TEST_F(SliderTest, TheMotorDrivesToItsTargetHeldWithinTheLimits) {
    SliderJoint2D* slider = Slider("Knob", {0, 0}, 0, 2);
    SliderMotorTarget* motor = Motor(slider);
    EXPECT_EQ(motor->slider.get(), slider) << "the slider on its object";
    EXPECT_TRUE(slider->useMotor()) << "on while active";
    struct Case {
        float target, translation;
    };
    // Targets outside 0 to 1 are held at the nearer end: 1.5 ends at translation 2 and -3 at 0.
    // Each case starts where the last one stopped, so the motor has to drive both ways.
    for (Case c : {Case{1.5f, 2}, Case{0.5f, 1}, Case{-3, 0}, Case{0.25f, 0.5f}}) {
        SCOPED_TRACE(c.target);
        motor->targetPosition = c.target;
        Seconds(2);
        EXPECT_NEAR(slider->jointTranslation(), c.translation, 0.02f);
        EXPECT_NEAR(motor->normalizedTranslation(), c.translation / 2, 0.01f);
    }
    // At most 0.02 from the target and with a fade distance of 0.5, the speed should be no more
    // than 4 × 0.02 / 0.5 = 0.16.
    EXPECT_LE(std::fabs(slider->motor().motorSpeed), 4.0f * 0.02f / 0.5f + 0.01f)
        << "slow near the target";
    EXPECT_EQ(slider->motor().maxMotorTorque, motor->force);
    motor->gameObject()->SetActive(false);
    EXPECT_FALSE(slider->useMotor()) << "off while inactive";
}

TEST_F(SliderTest, TheMotorsSpeedFadesBetweenItsTwoDistances) {
    SliderMotorTarget* motor = Motor(Slider("Knob", {0, 0}, 0, 2));
    motor->speed = 10;
    motor->minFadeDistance = 0.1f;
    motor->fadeDistance = 0.5f;
    struct Case {
        float error, factor;
    };
    // Between the two distances the factor is (|error| - 0.1) / (0.5 - 0.1) with the error's sign,
    // so 0.3 gives 0.5. Up to 0.1 it is 0, and from 0.5 on it is 1 either way.
    for (Case c : {Case{1, 1}, Case{0.3f, 0.5f}, Case{-0.3f, -0.5f}, Case{0.05f, 0}, Case{0, 0}})
        EXPECT_NEAR(motor->SpeedFactor(c.error), c.factor, 1e-5f) << c.error;
    // Without a gap between the distances the division has no meaning, so the factor is 0 even for
    // an error of 1.
    motor->minFadeDistance = motor->fadeDistance;
    EXPECT_EQ(motor->SpeedFactor(1), 0) << "equal distances: the motor stands";
    motor->targetPosition = 1;
    Seconds(0.5f);
    EXPECT_EQ(motor->slider->motor().motorSpeed, 0);
    EXPECT_NEAR(motor->slider->jointTranslation(), 0, 0.01f);
}

TEST_F(SliderTest, HoldingTheMouseButtonSwitchesADisableIfMouseDownMotorOff) {
    SliderMotorTarget* motor = Motor(Slider("Knob", {0, 0}, 0, 2));
    motor->disableIfMouseDown = true;
    motor->targetPosition = 1;
    // The press lands away from the knob, so it is the held button that stops the motor and not a
    // finger on the slider.
    scripted.MouseMove(Screen({5, 5}));
    scripted.MouseDown();
    Seconds(0.5f);
    EXPECT_FALSE(motor->slider->useMotor());
    EXPECT_NEAR(motor->slider->jointTranslation(), 0, 0.01f);
    scripted.MouseUp();
    // The target was set before the press and is still there, so the motor goes on to it once the
    // button is up.
    Seconds(2);
    EXPECT_TRUE(motor->slider->useMotor());
    EXPECT_NEAR(motor->slider->jointTranslation(), 2, 0.02f);
}

TEST_F(SliderTest, AnimateToGlidesTheTargetLinearlyOverTwoSecondsAndReplacesAGlide) {
    SliderMotorTarget* motor = Motor(Slider("Knob", {0, 0}, 0, 2));
    motor->AnimateTo(1);
    // Half of the two seconds covers half the way from 0 to 1.
    Seconds(1);
    EXPECT_NEAR(motor->targetPosition, 0.5f, 0.02f);
    motor->AnimateTo(0);  // from 0.5 back to 0 over two seconds
    // The new glide starts at the 0.5 reached so far and again takes two seconds, so after one
    // second it is at 0.25.
    Seconds(1);
    EXPECT_NEAR(motor->targetPosition, 0.25f, 0.02f);
    // Runs a little past the end of the glide, where the target has to be exactly 0 and not merely
    // close to it.
    Seconds(1.1f);
    EXPECT_EQ(motor->targetPosition, 0);
}

TEST_F(SliderTest, TheLimitTriggerReportsEachArrivalOnce) {
    SliderJoint2D* slider = Slider("Drawer", {0, 0}, 0, 1);
    auto* trigger = slider->gameObject()->AddComponent<game::SliderLimitTrigger>();
    std::vector<std::string> heard;
    trigger->onUpperLimitReached.AddListener([&] { heard.push_back("upper"); });
    trigger->onLowerLimitReached.AddListener([&] { heard.push_back("lower"); });
    Seconds(0.2f);
    EXPECT_EQ(heard, std::vector<std::string>{"lower"}) << "it starts at the lower limit";
    // The limits are 1 unit apart, so at this speed a second is ample to reach the other stop.
    knob->SetVelocity({3, 0});
    Seconds(1);
    knob->SetVelocity({3, 0});  // pushed against the stop again: no second arrival
    Seconds(0.2f);
    knob->SetVelocity({-3, 0});
    Seconds(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"lower", "upper", "lower"}));
}

TEST_F(SliderTest, TheFixTurnsTheObjectsRotationIntoTheAxisAndStandsTheObjectUpright) {
    Rigidbody2D* rail = Box("Rail", {0, 0}, {0.2f, 0.2f}, 0, RigidbodyType2D::Static);
    rail->transform()->SetRotation(-270);  // 90 in [0, 360)
    Rigidbody2D* car = Box("Car", {0, 0}, {0.3f, 0.3f});
    // Turned like the rail, so the two start with the same rotation.
    car->transform()->SetRotation(-270);
    auto* slider = rail->gameObject()->AddComponent<SliderJoint2D>();
    slider->SetAngle(0);
    slider->SetConnectedBody(car);
    auto* fix = rail->gameObject()->AddComponent<game::SliderJointFix>();
    // The fix does its work within this frame: it finds the slider by itself, adds the rail's 90
    // degrees to the axis angle of 0 and sets the rail's rotation to 0, so the axis still points
    // up.
    Frame();
    ASSERT_EQ(fix->joints.size(), 1u);
    EXPECT_NEAR(slider->angle(), 90, 1e-3f);
    EXPECT_EQ(rail->transform()->rotation(), 0);
    // The car slides up the axis the rotation gave, without turning.
    car->SetVelocity({2, 2});
    // The velocity has an equal part sideways, which the slider has to take away. Only the part
    // along the axis carries the car, about 1 unit in this time.
    Seconds(0.5f);
    EXPECT_NEAR(car->position().x, 0, 0.01f);
    EXPECT_GT(car->position().y, 0.5f);
    EXPECT_NEAR(slider->jointTranslation(), car->position().y, 0.01f);
    // DeltaAngle drops whole turns, so -270 and 90 count as the same rotation.
    EXPECT_NEAR(Mathf::DeltaAngle(0, car->rotation() - rail->rotation() - slider->referenceAngle()),
                0, 0.5f);
}

// The chain under test: the source's knob is moved by hand, the follow component reads its place
// and sets the follower's target, and the follower's motor drives there. Reaching an end stop
// takes the ending of the scene above it.
class SetMotorTargetTest : public SliderTest {
protected:
    void SetUp() override {
        // Each call to Slider overwrites the shared knob, so after the second call it is the
        // follower's. The source's knob is therefore reached through its slider.
        source = Slider("Source", {0, 0}, 0, 2);
        follower = Motor(Slider("Follower", {0, 3}, 0, 2));
        // A fast motor, so that the follower is at its end stop well within the time the tests
        // wait.
        follower->speed = 20;
        scene = GameObject::Create("Scene")->AddComponent<game::SubSceneState>();
        scene->endings[0].name = "moved";
        scene->endings[0].delay = 5;
        auto* go = GameObject::Create("Follow", scene->transform());
        follow = go->AddComponent<game::SetMotorTarget>();
        follow->target = follower;
        follow->sourceJoint = source;
        // The event is shared by the whole program and outlives the test. The id is kept so that
        // TearDown can remove the listener, which holds a pointer to this fixture.
        endingId = game::StoryEvents::OnEndingTaken().Add(
            [this](const std::string&, const std::string& name) { endings.push_back(name); });
    }
    void TearDown() override { game::StoryEvents::OnEndingTaken().Remove(endingId); }

    // Moves the source's knob to a normalised place and holds it there.
    void Place(float n) {
        // The place is turned into a translation by the range of 2. Clearing the velocity then
        // keeps the loose knob there during the frame.
        source->connectedBody()->SetPosition({n * 2, 0});
        source->connectedBody()->SetVelocity({0, 0});
        Frame();
    }

    SliderJoint2D* source = nullptr;
    SliderMotorTarget* follower = nullptr;
    game::SubSceneState* scene = nullptr;
    game::SetMotorTarget* follow = nullptr;
    std::vector<std::string> endings;
    EventId endingId = 0;
};

TEST_F(SetMotorTargetTest, WhileThePlayerIsBusyOnlyLargeMovesPass) {
    scripted.MouseMove(Screen({8, 8}));
    scripted.MouseDown();
    Place(0.05f);
    Frames(30);
    EXPECT_EQ(follower->targetPosition, 0) << "a small move waits while the button is held";
    scripted.MouseUp();
    Frames(30);  // half a second
    EXPECT_EQ(follower->targetPosition, 0);
    // With the 30 frames before, 70 have passed since the button was released, about 1.17 s.
    Frames(40);  // more than a second without input
    EXPECT_NEAR(follower->targetPosition, 0.05f, 1e-3f);

    scripted.MouseDown();
    // The step from 0.05 to 0.3 is large enough to pass within the single frame that Place runs,
    // even though the button is down.
    Place(0.3f);
    EXPECT_NEAR(follower->targetPosition, 0.3f, 1e-3f) << "a move of 0.25 passes at once";
    EXPECT_NEAR(follow->lastSetPos, 0.3f, 1e-3f);
    scripted.MouseUp();
    // Waits out the busy time after the release, so that the next move can be held back only by
    // its size of 0.01.
    Frames(80);
    Place(0.31f);
    EXPECT_NEAR(follower->targetPosition, 0.3f, 1e-3f) << "below the smallest move";
}

TEST_F(SetMotorTargetTest, InvertedItFollowsTheMirrorAndAtTheEndStopItEndsTheSubScene) {
    follow->invert = true;
    follow->useMin = true;
    // The follower's knob is put where the mirrored target will be, so it rests at the upper end
    // from the start and the test can show that this end does not count.
    follower->slider->connectedBody()->SetPosition({2, 3});  // the follower starts at the top
    Frames(80);
    EXPECT_NEAR(follower->targetPosition, 1, 1e-3f) << "the source at 0 is 1 mirrored";
    Seconds(1);
    EXPECT_TRUE(endings.empty()) << "at the upper end: useMin waits for the lower";
    // The source at 1 is 0 mirrored, which sends the follower to its lower end.
    Place(1);
    Seconds(1.5f);
    EXPECT_NEAR(follower->targetPosition, 0, 1e-3f);
    // The ending is reported when it is taken and not after its delay of 5 seconds, since only 1.5
    // have passed.
    EXPECT_EQ(endings, std::vector<std::string>{"moved"}) << "one ending, however many frames";
    EXPECT_TRUE(scene->isEnding);
}

TEST_F(SetMotorTargetTest, WithoutASourceItSaysSoOnceAndFollowsNothing) {
    // Cleared before the first frame, so the component never has a source to follow.
    follow->sourceJoint = nullptr;
    Frames(80);
    EXPECT_EQ(follower->targetPosition, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "has no sourceJoint"));
}

}  // namespace
