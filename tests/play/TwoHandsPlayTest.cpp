// The two hands sub-scene played headless: the hands come in and clasp, the player pulls
// the right one away until the clasp breaks, the picture turns to the negative, and five
// seconds later the story goes on to the fingers.
#include "HandsFixture.h"
#include "game/camera/MainCamera.h"
#include "game/puppets/HandDisconnectPuppet.h"

using namespace engine;
using playtest::kFrame;
using ::testing::IsEmpty;

namespace {

class TwoHandsPlayTest : public playtest::HandsPlayTest {
protected:
    // The level that starts with the two hands, as the level menu would jump to it (its
    // place in the story's level list).
    TwoHandsPlayTest() {
        const auto& levels = game::GameScene::instance()->loadableScenes;
        for (size_t i = 0; i < levels.size(); ++i)
            if (levels[i] && levels[i]->gameObject()->name == "Two Hands") level = static_cast<int>(i);
        if (level < 0) return;
        game::GameScene::SetScene(level);
        Wait(0.1f);
    }
    int level = -1;
    game::HandDisconnectPuppet* Puppet() const {
        Transform* both = Prop("Two Hands/Both Hands");
        return both ? both->gameObject()->GetComponentInChildren<game::HandDisconnectPuppet>()
                    : nullptr;
    }
};

TEST_F(TwoHandsPlayTest, PulledApartTheHandsBreakTheViewInvertsAndTheFingersFollow) {
    ASSERT_GE(level, 0) << "the two hands are a level";
    ASSERT_FALSE(entered.empty());
    EXPECT_EQ(entered.back(), "Two Hands");
    Wait(0.8f);
    Image coming = Shoot("two-hands-approaching");
    ASSERT_TRUE(WaitFor([&] { return Puppet() != nullptr; }, 4)) << "the hands clasp";
    Wait(0.5f);
    Image clasped = Shoot("two-hands-clasped");
    EXPECT_GT(InkIn(clasped, In("Two Hands", {0, 0.4f}), {1.5f, 1}), 60) << "the hooked fingers";
    EXPECT_FALSE(game::MainCamera::isInverted());

    // Grab the right hand by its palm and pull it to the right, and keep pulling.
    const Vec2 palm = In("Two Hands", {3.8f, 0});
    // (the arm: the part that breaks away is held while it turns to its scripted way)
    Drag({palm, palm + Vec2{1.5f, 0}}, 6, 1.2f, false);
    game::HandDisconnectPuppet* puppet = Puppet();
    ASSERT_NE(puppet, nullptr);
    EXPECT_TRUE(puppet->broken) << "the clasp broke; the last load was " << puppet->currentForce;
    finger.TouchUp(0);
    Wait(0.2f);
    EXPECT_TRUE(game::MainCamera::isInverted());
    Image apart = Shoot("hands-breaking-apart");
    EXPECT_GT(InkIn(apart, In("Two Hands", {2.4f, 0}), {1.5f, 1.5f}, true), 150)
        << "the right hand with the stump, still in sight";
    EXPECT_GT(InkIn(apart, In("Two Hands", {-1.5f, 0}), {2, 1.5f}, true), 150)
        << "the left hand in light ink on black";
    Wait(2.5f);
    Shoot("hands-swinging-away");
    EXPECT_TRUE(WaitFor([&] { return entered.back() == "Fingers"; }, 6)) << "on to the fingers";
    EXPECT_THAT(log.Messages(LogLevel::Error), IsEmpty());
}

}  // namespace
