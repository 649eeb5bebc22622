// The hands-and-fingers sub-scene played headless: two limp hands hang in the picture, two
// small fingers point at the marks below them; dropped anywhere else a hand stays limp,
// dropped on its mark it flips the picture, leaves its imprint there and the story goes on.
#include "HandsFixture.h"
#include "game/camera/MainCamera.h"
#include "game/puppets/PhysicalPuppet.h"
#include "game/scenes/PuppetTrigger.h"

using namespace engine;
using playtest::kFrame;
using ::testing::IsEmpty;

namespace {

class HandsAndFingersPlayTest : public playtest::HandsPlayTest {
protected:
    HandsAndFingersPlayTest() { Enter("Hands and Fingers"); }
    game::PuppetTrigger* LeftTrigger() const {
        Transform* hand = Prop("Hands and Fingers/Left Limp Hand");
        return hand ? hand->gameObject()->GetComponentInChildren<game::PuppetTrigger>() : nullptr;
    }
};

TEST_F(HandsAndFingersPlayTest, AHandDroppedBesideItsMarkStaysLimpAndOnItItFinishes) {
    Wait(2.5f);  // gravity fades in
    game::PuppetTrigger* trigger = LeftTrigger();
    ASSERT_NE(trigger, nullptr);
    Image hanging = Shoot("limp-hands");
    const Vec2 mark = In("Hands and Fingers", {-2.4f, -2.2f});
    EXPECT_GT(InkIn(hanging, In("Hands and Fingers", {-2.6f, 1.6f}), {1.4f, 1.6f}), 150)
        << "the left hand hangs";
    EXPECT_GT(InkIn(hanging, mark, {1.8f, 1.8f}), 40) << "its mark below";
    const Vec2 palm = trigger->transform()->position().xy();

    // Dropped in the middle, away from any mark: nothing.
    Drag({palm, In("Hands and Fingers", {0, -0.5f})}, 6, 0.3f);
    EXPECT_FALSE(trigger->ended);
    EXPECT_FALSE(trigger->GetComponent<game::PhysicalPuppet>()->finishing) << "still limp";
    EXPECT_FALSE(game::MainCamera::isInverted());
    Wait(1.5f);

    // Onto its mark: the picture flips while it is over it; let go there.
    const Vec2 now = trigger->transform()->position().xy();
    Drag({now, mark}, 6, 0.4f, false);
    EXPECT_TRUE(trigger->entered);
    EXPECT_TRUE(game::MainCamera::isInverted());
    Shoot("hand-over-its-mark");
    finger.TouchUp(0);
    runtime.StepFrame(kFrame);
    EXPECT_TRUE(trigger->ended);
    Wait(0.15f);
    Image placed = Shoot("hand-placed");
    EXPECT_GT(InkIn(placed, mark, {1.6f, 1.8f}, true), 150) << "its imprint lies on the mark";
    EXPECT_TRUE(WaitFor([&] { return entered.back() != "Hands and Fingers"; }, 3))
        << "the story goes on";
    EXPECT_THAT(log.Messages(LogLevel::Error), IsEmpty());
}

}  // namespace
