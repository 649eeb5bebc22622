// The pooled sound instance: normalized volume and pitch, stops with fades on real time,
// recycling late in the frame, the pool of 128 and its growth, and where a sound is heard
// through the listening points.
#include <gtest/gtest.h>

#include "SoundTestSupport.h"
#include "engine/core/Error.h"
#include "engine/core/Runtime.h"

using soundtest::SoundTest;

// One row of the mapping table. The same bounds and numbers are applied first to volume and then
// to pitch, so a row has to hold for both.
struct NormalizedCase {
    float min, max;
    float write;        // normalized value written
    float sourceValue;  // what the source gets
    float readBack;     // what the normalized value then reads
};

class NormalizedVolume : public SoundTest, public ::testing::WithParamInterface<NormalizedCase> {};

TEST_P(NormalizedVolume, MapsZeroToOneOntoTheDefinitionsBounds) {
    const NormalizedCase& c = GetParam();
    game::SoundDefinition* def = Definition();
    def->minVolume = c.min;
    def->maxVolume = c.max;
    def->minPitch = c.min;
    def->maxPitch = c.max;
    // The play starts both values at normalized 0, the lower bound, so a row that expects more can
    // only get there through the Set calls below.
    game::SoundInstance* i = def->Play(owner, 0, 0);
    ASSERT_NE(i, nullptr);

    i->SetNormalizedVolume(c.write);
    EXPECT_FLOAT_EQ(i->audioSource->volume, c.sourceValue);
    EXPECT_FLOAT_EQ(i->normalizedVolume(), c.readBack);
    i->SetNormalizedPitch(c.write);
    EXPECT_FLOAT_EQ(i->audioSource->pitch, c.sourceValue);
    EXPECT_FLOAT_EQ(i->normalizedPitch(), c.readBack);
}

// In the first row 0.2 + 0.5 * (0.8 - 0.2) gives 0.5. A write of 1.5 counts as 1 and stops at 0.8,
// a write of -1 counts as 0 and stops at 0.2, and the value read back is the clamped one, not the
// one written.
INSTANTIATE_TEST_SUITE_P(Sound, NormalizedVolume,
                         ::testing::Values(NormalizedCase{0.2f, 0.8f, 0.5f, 0.5f, 0.5f},
                                           NormalizedCase{0.2f, 0.8f, 1.5f, 0.8f, 1.0f},
                                           NormalizedCase{0.2f, 0.8f, -1.0f, 0.2f, 0.0f},
                                           // Equal bounds: a fixed value, read as 0.
                                           NormalizedCase{0.6f, 0.6f, 0.7f, 0.6f, 0.0f}));

// With equal bounds the span to divide by is 0, so no normalized value can be worked out. The
// reading is 0 even when the source has been set to 0.9, outside the bounds.
TEST_F(SoundTest, EqualBoundsReadZeroWhateverTheSourceSays) {
    game::SoundDefinition* def = Definition();
    def->minVolume = def->maxVolume = 0.5f;
    game::SoundInstance* i = def->Play(owner, 1, 1);
    i->audioSource->volume = 0.9f;
    EXPECT_EQ(i->normalizedVolume(), 0.0f);
}

TEST_F(SoundTest, AStopWithoutFadeReturnsTheInstanceInTheSameCall) {
    game::SoundDefinition* def = Definition();
    game::SoundInstance* i = def->Play(owner, 1, 1);
    // A negative time means the definition's own fadeOutTime. This definition leaves that at its
    // default, so the sound ends without a fade and no frame has to run before the checks.
    i->StopAndDestroy(-1);
    EXPECT_FALSE(i->gameObject()->activeSelf());
    EXPECT_TRUE(InPool(i));
    EXPECT_TRUE(activeFromPool().empty());
    // The flag must be clear again on return: a stop is ignored while it is set, so a reused
    // instance could not be stopped.
    EXPECT_FALSE(i->isDestroying);
}

// The parameter is the time scale, 1 for a running game and 0 for a paused one. The same waits
// must give the same results in both, because the fade counts real time.
class FadeOut : public SoundTest, public ::testing::WithParamInterface<float> {};

TEST_P(FadeOut, ReturnsTheInstanceAfterTheFadeOnRealTime) {
    engine::Time::SetTimeScale(GetParam());
    game::SoundDefinition* def = Definition(1, 5.0f);
    def->fadeOutTime = 0.3f;
    game::SoundInstance* i = def->Play(owner, 1, 1);
    runtime.StepFrame();
    i->StopAndDestroy(-1);
    EXPECT_TRUE(i->isDestroying);

    // Half of the 0.3 s fade. The wide limits below only ask for a volume on its way down and
    // leave the shape of the fade open.
    runtime.StepSeconds(0.15f);
    EXPECT_TRUE(i->gameObject()->activeSelf());
    float mid = i->normalizedVolume();
    EXPECT_GT(mid, 0.1f);
    EXPECT_LT(mid, 0.9f);
    // A stop in progress is not started again, and no other fade takes over.
    i->StopAndDestroy(0);
    EXPECT_TRUE(i->gameObject()->activeSelf());
    EXPECT_FALSE(i->FadeToNormalized(1, 0.1f));

    // Now 0.35 s after the stop, just past the 0.3 s fade. Had the StopAndDestroy(0) above been
    // obeyed, the instance would already have been gone before this step.
    runtime.StepSeconds(0.2f);
    EXPECT_FALSE(i->gameObject()->activeSelf());
    EXPECT_TRUE(InPool(i));
    EXPECT_FALSE(i->isDestroying);
}

INSTANTIATE_TEST_SUITE_P(Sound, FadeOut, ::testing::Values(1.0f, 0.0f),
                         [](const auto& info) { return info.param == 0 ? "Paused" : "Running"; });

TEST_F(SoundTest, AFadeInReachesTheRequestedVolume) {
    game::SoundDefinition* def = Definition(1, 5.0f);
    def->fadeInTime = 0.5f;
    game::SoundInstance* i = def->Play(owner, 0.6f, 1);
    // The lower bound is set within Play itself. If it came only with the first frame, the sound
    // would start at its requested volume and then drop.
    EXPECT_EQ(i->normalizedVolume(), 0.0f);
    runtime.StepSeconds(0.25f);
    EXPECT_GT(i->normalizedVolume(), 0.05f);
    EXPECT_LT(i->normalizedVolume(), 0.55f);
    // 0.55 s in all, past the 0.5 s fade. The end value is the requested 0.6, not the upper bound.
    runtime.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(i->normalizedVolume(), 0.6f);
}

// The first play is stopped one frame into a fade of 1 s towards full volume. If that fade
// outlived the return to the pool, it would still be running 0.5 s into the second play and would
// pull its volume away from 0.8. The test therefore needs both plays to get the same instance.
TEST_F(SoundTest, AFadeInCutShortDoesNotSteerTheNextUseOfTheInstance) {
    game::SoundDefinition* fading = Definition(1, 5.0f);
    fading->fadeInTime = 1;
    game::SoundInstance* first = fading->Play(owner, 1, 1);
    runtime.StepFrame();
    first->StopAndDestroy(0);

    game::SoundDefinition* plain = Definition(1, 5.0f);
    game::SoundInstance* second = plain->Play(owner, 0.8f, 1);
    ASSERT_EQ(second, first);  // last in, first out
    runtime.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(second->normalizedVolume(), 0.8f);
}

// Nobody stops this sound: the clip of 0.2 s is still playing after 0.1 s and has run out after
// 0.3 s, which is enough to recycle the instance.
TEST_F(SoundTest, AOneShotEndsAndGoesBackToThePool) {
    game::SoundDefinition* def = Definition(1, 0.2f);
    game::SoundInstance* i = def->Play(owner, 1, 1);
    runtime.StepSeconds(0.1f);
    EXPECT_TRUE(i->gameObject()->activeSelf());
    runtime.StepSeconds(0.2f);
    EXPECT_TRUE(InPool(i));
}

TEST_F(SoundTest, ALoopStopsWithItsOwnerWhileAOneShotPlaysOn) {
    game::SoundDefinition* loop = Definition(1, 0.5f);
    loop->loop = true;
    loop->fadeOutTime = 0.2f;
    game::SoundDefinition* shot = Definition(1, 1.5f);
    owner->transform()->SetPosition({3, 4, 0});
    game::SoundInstance* hum = loop->PlayFollowing(owner, 1, 1);
    game::SoundInstance* bang = shot->Play(owner, 1, 1);
    // The flag is settled by the time the play call returns, and it decides which of the two
    // sounds ends when the owner is switched off below.
    ASSERT_TRUE(hum->destroyWhenOwnerInactiveOrDestroyed);
    ASSERT_FALSE(bang->destroyWhenOwnerInactiveOrDestroyed);
    runtime.StepSeconds(0.6f);  // the loop goes round its clip and plays on
    EXPECT_TRUE(hum->gameObject()->activeSelf());

    owner->SetActive(false);
    // The owner's state is looked at during a frame, so one has to run before the loop begins its
    // fade of 0.2 s. The 0.25 s that follow cover the whole fade.
    runtime.StepFrame();
    EXPECT_TRUE(hum->isDestroying);  // fading out
    EXPECT_TRUE(hum->gameObject()->activeSelf());
    runtime.StepSeconds(0.25f);
    EXPECT_TRUE(InPool(hum));
    EXPECT_TRUE(bang->gameObject()->activeSelf());
    EXPECT_EQ(bang->transform()->position(), (engine::Vec3{3, 4, 0}));

    engine::Destroy(owner);
    runtime.StepSeconds(0.2f);
    EXPECT_TRUE(bang->gameObject()->activeSelf());  // plays on at its last place
    EXPECT_EQ(bang->transform()->position(), (engine::Vec3{3, 4, 0}));
    // The one-shot has a clip of 1.5 s. At the check above about 1.05 s had passed (0.6 + 0.25 +
    // 0.2 and a frame), and this step takes it to about 1.55 s, past its end.
    runtime.StepSeconds(0.5f);
    EXPECT_TRUE(InPool(bang));
}

TEST_F(SoundTest, AFollowingSoundMovesWithItsOwner) {
    game::SoundDefinition* def = Definition(1, 2.0f);
    game::SoundInstance* i = def->PlayFollowing(owner, 1, 1);
    owner->transform()->SetPosition({5, -2, 0});
    owner->transform()->SetLocalRotation(90);
    runtime.StepFrame();
    EXPECT_EQ(i->transform()->position(), (engine::Vec3{5, -2, 0}));
    i->SetPosition({5, 0, 0});  // two units above the owner: its local +x after the turn
    EXPECT_NEAR(i->localPosition.x, 2, 1e-5);
    EXPECT_NEAR(i->localPosition.y, 0, 1e-5);
    // What is kept is the local offset, not the world position: (2, 0) turned by 90 degrees is (0,
    // 2), so with the owner at the origin the sound lies at y = 2.
    owner->transform()->SetPosition({0, 0, 0});
    runtime.StepFrame();
    EXPECT_NEAR(i->transform()->position().y, 2, 1e-5);
}

TEST_F(SoundTest, ASoundPlayedAtAPlaceKeepsThatPlaceWhateverItsOwnerDoes) {
    game::SoundDefinition* def = Definition(1, 2.0f);
    // The owner is far away and turned, so a position wrongly taken as relative to it would show
    // up at once in the checks.
    owner->transform()->SetPosition({100, 0, 0});
    owner->transform()->SetLocalRotation(45);
    game::SoundInstance* i = def->Play(owner, {5, 5, 0}, 1, 1);
    EXPECT_EQ(i->position(), (engine::Vec3{5, 5, 0}));
    i->SetPosition({7, 7, 0});
    runtime.StepFrame();
    EXPECT_EQ(i->transform()->position(), (engine::Vec3{7, 7, 0}));
}

TEST_F(SoundTest, ThePoolHands128NamedInstancesOutLastFirstAndGrowsByOne) {
    ASSERT_EQ(manager->container->name, "__SOUNDS");
    game::SoundDefinition* def = Definition(1, 5.0f);
    std::vector<game::SoundInstance*> playing;
    // The default repeat window of 0 s refuses none of these plays, although they all fall in the
    // same instant. The pool works as a stack, so the instance numbered 127 comes out first and
    // number 0 last.
    for (int n = 0; n < 128; ++n) playing.push_back(def->Play(owner, 1, 1));
    EXPECT_EQ(playing.front()->gameObject()->name, "Temp Sound 127");
    EXPECT_EQ(playing.back()->gameObject()->name, "Temp Sound 0");
    // The counter holds the number for the next new instance. Using up the pool creates nothing,
    // so it is still 128, and the play below finds the pool empty and gets a new instance with
    // that number.
    EXPECT_EQ(manager->instantiator->counter, 128);

    game::SoundInstance* extra = def->Play(owner, 1, 1);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->gameObject()->name, "Temp Sound 128");
    EXPECT_EQ(extra->transform()->parent(), manager->container->transform());
    EXPECT_EQ(activeFromPool().size(), 129u);
}

TEST_F(SoundTest, AReturnedInstanceComesBackReset) {
    game::SoundDefinition* def = Definition(1, 5.0f);
    def->fadeOutTime = 0.1f;
    game::SoundInstance* i = def->Play(owner, 1, 1);
    i->keepAliveWhenPaused = true;
    uint32_t firstPlay = i->playId();
    i->StopAndDestroy(-1);
    runtime.StepSeconds(0.2f);
    ASSERT_TRUE(InPool(i));
    EXPECT_FALSE(i->keepAliveWhenPaused);
    EXPECT_FALSE(i->isDestroying);
    EXPECT_EQ(i->audioSource->time(), 0.0f);
    // A caller may keep the pointer after the sound has ended, and the pooled object stays the
    // same one. The play id is what tells the caller that its own play is over.
    EXPECT_FALSE(i->IsPlay(firstPlay));
}

// Listening points: a sound is heard where it lies seen from the point its definition names.
TEST_F(SoundTest, ASoundNearAListeningPointIsHeardThatNearTheRealListener) {
    listenerObject->transform()->SetPosition({100, 50, 0});
    auto* point = engine::GameObject::Create("Point");
    point->transform()->SetPosition({10, 0, 0});
    point->transform()->SetLocalRotation(90);
    // A fresh virtual listener with the point among its designer entries: they are set
    // before it wakes, as data would set them.
    engine::DestroyImmediate(virtualListener);
    // On an inactive object the new component does not wake, so its entry can be added first. The
    // old listener had to go immediately, since a second one removes itself while the first is in
    // charge.
    listenerObject->SetActive(false);
    auto* v = listenerObject->AddComponent<game::VirtualAudioListener>();
    v->listenerTransforms.emplace_back(point->transform());
    listenerObject->SetActive(true);
    ASSERT_EQ(game::VirtualAudioListener::instance(), v);
    // Waking appends the real listener after the designer entries, so the point has id 0 and the
    // real listener id 1.
    ASSERT_EQ(v->listenerTransforms.size(), 2u);

    game::SoundDefinition* def = Definition(1, 2.0f);
    // Two units above the point, which is turned a quarter to the left so that its x axis
    // points up: seen from the point the sound lies two units along its x axis.
    game::SoundInstance* atPoint = def->Play(owner, {10, 2, 0}, 1, 1);
    // The sound lies (0, 2) from the point. Undoing the point's turn of 90 degrees makes that (2,
    // 0), and adding it to the real listener at (100, 50) gives (102, 50).
    engine::Vec3 heard = atPoint->transform()->position();
    EXPECT_NEAR(heard.x, 102, 1e-4);
    EXPECT_NEAR(heard.y, 50, 1e-4);

    // Id 1 is the real listener itself: the sound stays where it is.
    game::SoundDefinition* direct = Definition(1, 2.0f);
    direct->listenerId = 1;
    game::SoundInstance* plain = direct->Play(owner, {10, 2, 0}, 1, 1);
    EXPECT_EQ(plain->transform()->position(), (engine::Vec3{10, 2, 0}));
}

TEST_F(SoundTest, WithoutDesignerPointsIdZeroIsTheRealListener) {
    // The only entry is the real listener, so id 0 maps the sound from that listener onto itself
    // and its position does not change.
    ASSERT_EQ(virtualListener->listenerTransforms.size(), 1u);
    listenerObject->transform()->SetPosition({-4, 9, 0});
    game::SoundDefinition* def = Definition(1, 2.0f);
    game::SoundInstance* i = def->Play(owner, {1, 2, 0}, 1, 1);
    EXPECT_EQ(i->transform()->position(), (engine::Vec3{1, 2, 0}));
}

TEST_F(SoundTest, AnUnknownListeningPointAbortsThePlayAndTheInstanceIsRecycled) {
    game::SoundDefinition* def = Definition(1, 2.0f);
    def->listenerId = 5;
    try {
        def->Play(owner, 1, 1);
        FAIL() << "expected an error";
    } catch (const engine::Error& e) {
        EXPECT_STREQ(e.what(), "No listener found with id 5");
    }
    // The instance is taken from the pool before the listening point is looked up, so the error
    // leaves it among the active ones. It is not playing, and the next frame therefore returns it
    // like a finished sound.
    ASSERT_EQ(activeFromPool().size(), 1u);
    engine::GameObject* taken = activeFromPool().front().get();
    EXPECT_FALSE(taken->GetComponent<engine::AudioSource>()->isPlaying());
    runtime.StepFrame();
    EXPECT_TRUE(activeFromPool().empty());
    EXPECT_FALSE(taken->activeSelf());
}

TEST_F(SoundTest, ASecondVirtualListenerRemovesItselfAndTheFirstStaysInCharge) {
    auto* other = engine::GameObject::Create("Other Ears");
    other->AddComponent<engine::AudioListener>();
    auto* second = other->AddComponent<game::VirtualAudioListener>();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Virtual Audio Listener already exists"));
    EXPECT_EQ(game::VirtualAudioListener::instance(), virtualListener);
    // The removal is complete only after a frame. The Ref then reads as empty, where the raw
    // pointer could no longer be used.
    engine::Ref<game::VirtualAudioListener> ref = second;
    runtime.StepFrame();
    EXPECT_FALSE(ref);
}

TEST_F(SoundTest, WithoutAVirtualListenerSoundsPlayWhereTheyAreAndSaySoOnce) {
    engine::DestroyImmediate(virtualListener);
    game::SoundDefinition* def = Definition(1, 2.0f);
    // With a virtual listener that has a single entry, this id would abort the play. Without one
    // the id is not looked up, and the second play adds no second warning.
    def->listenerId = 3;
    game::SoundInstance* a = def->Play(owner, {1, 1, 0}, 1, 1);
    def->Play(owner, {2, 2, 0}, 1, 1);
    EXPECT_EQ(a->transform()->position(), (engine::Vec3{1, 1, 0}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}
