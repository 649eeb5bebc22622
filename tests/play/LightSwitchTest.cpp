// The light switch sub-scene played headless through the real renderer: the hanging hand
// dragged into its socket turns into the finger by the switch; presses with the finger out
// make it limp and stiff again, and the second ends the story's last scene by "endtitle"
// with the progress raised by one; then the credits come.
#include "FinaleFixture.h"
#include "game/camera/MainCamera.h"
#include "game/core/Progress.h"
#include "game/props/Plug.h"
#include "game/puppets/FingerPuppet.h"
#include "game/scenes/HandSchalterState.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class LightSwitchTest : public playtest::FinaleFixture {
protected:
    static Vec2 At(Vec2 local) { return In("Light Switch", local); }
    game::FingerPuppet* Finger() {
        auto fingers = FindObjectsOfType<game::FingerPuppet>();
        return fingers.empty() ? nullptr : fingers.front();
    }
};

TEST_F(LightSwitchTest, TheHandPlugsInTheFingerComesOutAndTheSecondPressEndsTheStory) {
    game::Progress::SetLevelProgress(5);  // the last level before the credits is reached
    StartStory();
    Enter("Light Switch");
    auto* script = PropComponent<game::HandSchalterState>("Light Switch/Script/Hand Switch");
    ASSERT_NE(script, nullptr);
    Wait(2.5f);  // the hand comes down and hangs
    ASSERT_TRUE(script->handEntered);
    Image hanging = Shoot("hand-hanging");
    EXPECT_TRUE(game::MainCamera::isInverted()) << "dark until the finger is out";
    EXPECT_GT(InkIn(hanging, At({-1.0f, -1.8f}), {1.4f, 2.4f}, true), 80) << "the hand hangs";
    EXPECT_LT(InkIn(hanging, At({1.0f, -1.0f}), {1.2f, 1.0f}, true), 10)
        << "nothing over the socket";

    // A press in the dark only switches: nothing else happens.
    Tap(At({3.4f, 0.6f}));
    EXPECT_FALSE(script->buttonOn);
    EXPECT_EQ(script->count, 0);
    EXPECT_THAT(endings, IsEmpty());
    EXPECT_EQ(script->finger->currentAction(), "") << "the hand waits for the player";

    PlugTheHandIn();
    Wait(2.5f);
    EXPECT_EQ(script->finger->currentAction(), "anim-finger-puppet") << "the finger came out";
    EXPECT_TRUE(script->buttonOn);
    EXPECT_FALSE(game::MainCamera::isInverted()) << "light";
    ASSERT_NE(Finger(), nullptr);
    EXPECT_TRUE(Finger()->stiff());
    Image out = Shoot("finger-out");
    EXPECT_GT(InkIn(out, At({2.4f, -0.6f}), {0.8f, 0.8f}), 20)
        << "the finger reaches for the switch";

    // The first press makes it limp; the second stiff, and the story's last scene ends.
    finger.TouchDown(0, Screen(At({3.4f, 0.6f})));
    Wait(0.1f);
    Shoot("switch-pressed");
    finger.TouchUp(0);
    runtime.StepFrames(3, playtest::kFrame);
    EXPECT_EQ(script->count, 1);
    EXPECT_FALSE(Finger()->stiff()) << "limp";
    EXPECT_THAT(endings, IsEmpty());
    Wait(1.5f);
    Shoot("finger-limp");
    Tap(At({3.4f, 0.6f}));
    EXPECT_EQ(script->count, 2);
    EXPECT_THAT(endings, ElementsAre("endtitle"));
    EXPECT_EQ(game::Progress::levelProgress(), 6) << "raised by one: the story is finished";
    EXPECT_TRUE(game::Progress::finished());
    Wait(3);
    EXPECT_EQ(entered.back(), "The End") << "on to the credits";
    EXPECT_THAT(log.Messages(LogLevel::Error), IsEmpty());
}

}  // namespace
