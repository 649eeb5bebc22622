// The chain sub-scene played headless: the figure slides into the chain in the negative
// picture, the player bends it back until it lets go (the picture turns positive on the
// way), it slides in again, and the second impact ends the sub-scene.
#include "HandsFixture.h"
#include "game/camera/MainCamera.h"
#include "game/characters/InteractiveObject.h"
#include "game/puppets/FromToPuppet.h"
#include "game/scenes/ChainState.h"

using namespace engine;
using playtest::kFrame;
using ::testing::IsEmpty;

namespace {

class ChainPlayTest : public playtest::HandsPlayTest {
protected:
    ChainPlayTest() {
        Enter("Chain");
        figure = PropComponent<game::InteractiveObject>("Chain/Chained Figure");
        state = PropComponent<game::ChainState>("Chain/Script/Chain Sequence");
    }
    game::FromToPuppet* Puppet() const {
        return figure->gameObject()->GetComponentInChildren<game::FromToPuppet>();
    }
    game::InteractiveObject* figure = nullptr;
    game::ChainState* state = nullptr;
};

TEST_F(ChainPlayTest, BentBackTheFigureLetsGoSlidesInAgainAndTheSecondImpactEnds) {
    ASSERT_TRUE(figure && state);
    EXPECT_TRUE(game::MainCamera::isInverted());
    ASSERT_TRUE(WaitFor([&] { return state->counter == 1; }, 3)) << "the first impact";
    Image held = Shoot("chain-first-impact");
    EXPECT_GT(InkIn(held, In("Chain", {0.5f, -0.3f}), {1.2f, 2.4f}, true), 100)
        << "the figure, light on black, under the chain's end";
    ASSERT_TRUE(WaitFor([&] { return Puppet() != nullptr; }, 4)) << "the figure becomes bendable";
    game::FromToPuppet* puppet = Puppet();

    // Press on the figure and drag it back (to the right) 80 pixels; let go.
    const Vec2 body = In("Chain", {0.4f, -0.3f});
    finger.TouchDown(0, Screen(body));
    runtime.StepFrame(kFrame);
    for (int i = 1; i <= 20; ++i) {
        finger.MoveTo(0, Screen(body) + Vec2{4.0f * i, 0});
        runtime.StepFrame(kFrame);
        if (i == 10) {
            EXPECT_GT(puppet->lerp, 0.5f);
            EXPECT_FALSE(game::MainCamera::isInverted()) << "bent past the threshold: positive";
            Shoot("chain-bent");
        }
    }
    EXPECT_FLOAT_EQ(puppet->lerp, 1);
    Image taut = Shoot("chain-taut");
    EXPECT_GT(InkIn(taut, In("Chain", {0.1f, 0.53f}), {0.6f, 0.4f}), 40)
        << "leant back, the figure holds the chain taut: no gap between its hands and the chain";
    finger.TouchUp(0);
    Wait(0.3f);
    EXPECT_EQ(Puppet(), nullptr) << "fully bent and let go, it hands back to the animation";
    ASSERT_TRUE(WaitFor([&] { return state->counter == 2; }, 6)) << "slid in again";
    EXPECT_TRUE(WaitFor([&] { return entered.back() != "Chain"; }, 3))
        << "the second impact ends it";
    EXPECT_THAT(log.Messages(LogLevel::Error), IsEmpty());
}

}  // namespace
