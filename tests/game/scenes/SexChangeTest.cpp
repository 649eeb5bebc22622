// The change's first two visits on the baked figure: the walk in from the side the story
// came from, ending where the man was placed; the pressing, which counts only after the
// squat and needs three seconds per pin (interrupted presses add up); the second pin shown
// at its start once the first has dropped; and the woman who leaves the pressing.
#include "engine/audio/AudioListener.h"
#include "engine/data/Asset.h"
#include "game/audio/SoundDefinitionPlayer.h"
#include "game/audio/SoundInstanceManager.h"
#include "game/audio/VirtualAudioListener.h"
#include "tests/game/scenes/ChangeFixture.h"

namespace {

using game::Direction;

TEST_F(ChangeTest, TheManWalksInFromTheStorysSideAndBreathesInWhereHeWasPlaced) {
    struct Case {
        // The case without a direction expects him to face right, the same as for a story that
        // came from the right.
        Direction from, facingAtStart;
    };
    for (Case c : {Case{Direction::Left, Direction::Left}, Case{Direction::Right, Direction::Right},
                   Case{Direction::None, Direction::Right}}) {
        SCOPED_TRACE(static_cast<int>(c.from));
        // He is put back at the origin in every round, as that is the place the walk must end on
        // and the round before has moved him. He is also made a woman, so that the check for a man
        // tests what the entry does.
        person->transform()->SetPosition({0, 0, 0});
        person->SetLookDir(Direction::Right);
        person->SetIsFemale(true);
        endings.clear();
        // The direction has to be set before the state is entered, because the entry picks the
        // side he walks in from.
        game::GameScene::lastSceneDirection = c.from;
        Enter(start);
        EXPECT_EQ(person->lookDir(), c.facingAtStart);
        EXPECT_FALSE(person->isFemale());
        EXPECT_GT(std::abs(person->transform()->position().x), 5) << "he starts off stage";
        ASSERT_TRUE(WaitFor([&] { return machine->currentState() == shit; }, 20));
        EXPECT_THAT(endings, ::testing::ElementsAre("")) << "the first ending";
        // Position plus the offset of the animations still queued gives the place where he will
        // stand once they have played. That sum, and not his position now, must be the origin.
        EXPECT_NEAR(person->transform()->position().x + person->GetQueuedAnimWorldOffset().x, 0,
                    0.01f);
        EXPECT_EQ(person->queueEndLookDir(), Direction::Right)
            << "he always faces right for the pins' path";
    }
    EXPECT_THAT(log.Messages(engine::LogLevel::Error), ::testing::IsEmpty());
}

// Progress counts pins, one unit for three seconds of pressing. The first pin drops at 1 and the
// second at 2, and time without a finger down adds nothing.
TEST_F(ChangeTest, PressingCountsAfterTheSquatAndEachPinTakesThreeSecondsOfIt) {
    Enter(shit);
    engine::Rigidbody2D* body1 = pin1->physicObj.get();
    engine::Rigidbody2D* body2 = pin2->physicObj.get();
    EXPECT_FALSE(pin1->gameObject()->activeSelf());
    EXPECT_TRUE(person->showOverlay);

    // Held during the turn and the squat: nothing counts.
    finger.TouchDown(0, ScreenCentreOf(person));
    // This press falls before the state has started. It must leave the progress at 0, and the
    // finger is lifted again so that the measured press begins afresh.
    Wait(0.5f);
    EXPECT_FALSE(shit->started);
    EXPECT_EQ(shit->shitProgress, 0);
    finger.TouchUp(0);
    ASSERT_TRUE(WaitFor([&] { return shit->started; }, 3));
    EXPECT_TRUE(pin1->gameObject()->activeSelf());
    EXPECT_NEAR(body1->position().x, pinStart->position().x, 1e-3f);

    // Two seconds, a pause, then one more: the first pin drops only after the third.
    finger.TouchDown(0, ScreenCentreOf(person));
    Wait(2);
    EXPECT_EQ(person->queueEndAction(), "anim-sexchange-press");
    // Two of three seconds give 2/3. The tolerance of 0.03 stands for 0.09 s, which leaves room
    // for a few frames.
    EXPECT_NEAR(shit->shitProgress, 2.0f / 3, 0.03f);
    EXPECT_TRUE(body1->isKinematic());
    finger.TouchUp(0);
    Wait(2.0f / 60);
    EXPECT_EQ(person->queueEndAction(), "anim-sexchange-press-idle") << "back at once";
    Wait(1);
    EXPECT_NEAR(shit->shitProgress, 2.0f / 3, 0.03f) << "kept while the finger is off";
    finger.TouchDown(0, ScreenCentreOf(person));
    // A third of a unit is left, which is one second of pressing. The limit of 1.2 s would run out
    // if the pause had cost any real part of the progress.
    ASSERT_TRUE(WaitFor([&] { return !body1->isKinematic(); }, 1.2f));
    EXPECT_FALSE(pin2->gameObject()->activeSelf());
    // Still pressing: the count runs past 1 until the second pin shows, then is 1 exactly.
    Wait(0.3f);
    EXPECT_GT(shit->shitProgress, 1);
    ASSERT_TRUE(WaitFor([&] { return pin2->gameObject()->activeSelf(); }, 0.3f));
    // What was pressed beyond 1 while the second pin was not yet there is thrown away, so that pin
    // needs its full three seconds.
    EXPECT_FLOAT_EQ(shit->shitProgress, 1);
    EXPECT_NEAR(body2->position().x, pinStart->position().x, 1e-3f);
    engine::SpriteRenderer* drawing1 = pin1->GetComponentInChildren<engine::SpriteRenderer>();
    EXPECT_EQ(drawing1->sortingLayerName, "Front2") << "the dropped pin is drawn in front";

    // The second: three more seconds.
    Wait(2.8f);
    // After 2.8 s the progress is about 1 + 2.8/3 = 1.93, so the pin must still hold. The wait of
    // up to 0.5 s below then takes it past 2.
    EXPECT_TRUE(body2->isKinematic());
    ASSERT_TRUE(WaitFor([&] { return !body2->isKinematic(); }, 0.5f));
    EXPECT_TRUE(shit->finished);
    finger.TouchUp(0);
    ASSERT_TRUE(WaitFor([&] { return machine->currentState() == walk; }, 3));
    EXPECT_TRUE(person->isFemale()) << "she leaves the pressing a woman";
    EXPECT_THAT(log.Messages(engine::LogLevel::Error), ::testing::IsEmpty());
}

TEST_F(ChangeTest, ThePressingSoundSwellsOnlyWhileTheFingerIsDownAndStopsWithThePressing) {
    game::SoundDefinitionPlayer::isAudioEnabled = true;  // as the play screen leaves it
    // Listener, sound manager and sound asset are all in place before the state is entered, since
    // the state has its sound playing, though silent, straight after the entry.
    engine::GameObject* ear = engine::GameObject::Create("Listener");
    ear->AddComponent<engine::AudioListener>();
    ear->AddComponent<game::VirtualAudioListener>();
    engine::GameObject::Create("Sound Manager")->AddComponent<game::SoundInstanceManager>();
    shit->sound.asset =
        engine::AssetCache::current().Load<game::SoundDefinition>("assets/sounds/change-press.json");
    Enter(shit);
    game::SoundInstance* s = shit->playingSound.get();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->normalizedVolume(), 0) << "silent at first";
    ASSERT_TRUE(WaitFor([&] { return shit->started; }, 3));
    Wait(0.5f);
    EXPECT_EQ(s->normalizedVolume(), 0) << "nothing while nobody presses";

    finger.TouchDown(0, ScreenCentreOf(person));
    Wait(0.5f);
    EXPECT_GT(s->normalizedVolume(), 0.95f) << "it swells within an eighth of a second or so";
    // Volume and pitch are read at the same moment: the volume is all but full while the pitch
    // stands near 0.64, so the two are eased at different rates.
    EXPECT_NEAR(s->normalizedPitch(), 0.64f, 0.08f) << "its pitch more slowly";
    finger.TouchUp(0);
    Wait(0.5f);
    EXPECT_LT(s->normalizedVolume(), 0.05f) << "and falls back when the finger lifts";

    // The state is left here before any pin has dropped, so the sound must stop on leaving and not
    // only when the pressing is finished.
    machine->SetState(walk);
    // Both ways of stopping are accepted: the sound is no longer active, or it is already marked
    // for destruction.
    EXPECT_TRUE(!s->isActiveAndEnabled() || s->isDestroying) << "stopped with the pressing";
}

TEST_F(ChangeTest, LeavingAsAWomanInvertsTheViewAndAsAManPutsThePinsBackOnFirst) {
    for (bool female : {true, false}) {
        SCOPED_TRACE(female);
        // Both values are set anew in each round. The first round leaves the view inverted, and
        // starting as a woman means that the man of the second round can only come from the leave
        // itself.
        mainCamera->SetIsInverted(false);
        person->SetIsFemale(true);
        Enter(leave);
        // The gender is given after the entry, and it decides both the animation and whether the
        // view is inverted.
        leave->SetGender(female);
        EXPECT_EQ(person->currentAction(), female ? "anim-sexchange-leave" : "anim-sexchange-plugpins");
        EXPECT_EQ(game::MainCamera::isInverted(), female);
        ASSERT_TRUE(WaitFor([&] { return machine->currentState() == talk; }, 5))
            << "the talk follows the leave";
        EXPECT_EQ(person->isFemale(), female) << "the pins put back on make him a man";
    }
}

}  // namespace
