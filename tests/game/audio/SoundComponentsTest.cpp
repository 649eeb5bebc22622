// The small sound components: a sound while an object is active, impact sounds scaled by
// speed, button sounds at the camera, bare clips that follow an object, and sound scales.
#include <gtest/gtest.h>

#include <algorithm>

#include "SoundTestSupport.h"
#include "engine/core/Runtime.h"
#include "engine/data/SceneManager.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/audio/AudioEvents.h"
#include "game/audio/AudioUtils.h"
#include "game/audio/CollisionSound.h"
#include "game/audio/ControlledAudioSource.h"
#include "game/audio/SoundScale.h"
#include "game/audio/SoundSource.h"
#include "game/camera/MainCamera.h"

using soundtest::SoundTest;

// Checks the components that turn game events into sounds: activation, collisions, button presses
// and direct calls. Most tests build an object, trigger it, and then look at the instances
// currently taken from the sound pool, reading volume, pitch, owner and position from them. Bare
// clips bypass the pool and live on temporary objects of their own. Where a result depends on time
// or movement, the test steps the runtime before looking. Each ImpactCase is one row of the impact
// table: a speed and the sound it should give.
struct ImpactCase {
    float speed;
    bool plays;
    float volume;  // normalized
    float pitch;   // normalized
};

// Joins the sound fixture with the parameter interface, so each row runs in a fresh scene with an
// empty pool.
class Impact : public SoundTest, public ::testing::WithParamInterface<ImpactCase> {};

TEST_P(Impact, ScalesVolumeAndPitchByImpactSpeed) {
    const ImpactCase& c = GetParam();
    game::SoundDefinition* def = Definition();
    auto* body = engine::GameObject::Create("Body")->AddComponent<game::CollisionSound>();
    body->sound.asset = def;
    engine::Collision2D hit;
    // 0.6 and 0.8 are the sides of a right triangle with hypotenuse 1, so the vector's length is
    // exactly the case's speed. A component that used only one axis would get a smaller value and
    // fail.
    hit.relativeVelocity = {0.6f * c.speed, -0.8f * c.speed};  // the speed is its length
    // The callback is called by hand, which allows any speed without simulating a contact.
    body->OnCollisionEnter2D(hit);

    ASSERT_EQ(activeFromPool().size(), c.plays ? 1u : 0u);
    if (!c.plays) return;
    auto* i = activeFromPool().front()->GetComponent<game::SoundInstance>();
    // The definition's bounds are 0..1 for volume and 1..1 for pitch, so read the source.
    EXPECT_NEAR(i->audioSource->volume, c.volume, 1e-5);
    EXPECT_EQ(i->owner.get(), body->transform());
    // With pitch bounds of 1..1 every pitch sounds the same. Widening them to 0..2 gives the
    // second hit a range in which its pitch can be told apart.
    def->minPitch = 0;
    def->maxPitch = 2;
    body->OnCollisionEnter2D(hit);
    // The newest instance is at the back; the one from the first hit is still in front of it.
    auto* j = activeFromPool().back()->GetComponent<game::SoundInstance>();
    // Normalized values are clamped: the default maximum pitch 1.1 plays as 1.
    EXPECT_NEAR(j->normalizedPitch(), std::min(c.pitch, 1.0f), 1e-5);
}

// Speed 1.0 sits on the threshold and already plays, at the minimum of both ranges. For 5.5 the
// share is (5.5 - 1) / (10 - 1) = 0.5, giving volume 0.5 + 0.5 * 0.5 = 0.75 and pitch 0.9 + 0.2 *
// 0.5 = 1.0. Above 10 the share stays at 1, so 25 sounds like 10.
INSTANTIATE_TEST_SUITE_P(Sound, Impact,
                         ::testing::Values(ImpactCase{0.5f, false, 0, 0},
                                           ImpactCase{1.0f, true, 0.5f, 0.9f},
                                           ImpactCase{5.5f, true, 0.75f, 1.0f},
                                           ImpactCase{10.0f, true, 1.0f, 1.1f},
                                           ImpactCase{25.0f, true, 1.0f, 1.1f}));

// Through the physics world: a ball dropped 1.25 units onto a floor hits it at about 5
// units per second and plays once, at the volume of that speed; resting on the floor
// afterwards plays nothing more.
TEST_F(SoundTest, ABallDroppedOntoTheFloorPlaysItsImpactOnceThroughARealContact) {
    game::SoundDefinition* def = Definition();
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    // The floor is centred on the origin, so its top is at 0.5. The ball's lowest point starts at
    // 2 - 0.25 = 1.75.
    floor->AddComponent<engine::BoxCollider2D>()->SetSize({10, 1});
    engine::GameObject* ball = engine::GameObject::Create("Ball");
    ball->transform()->SetPosition({0, 2, 0});
    ball->AddComponent<engine::Rigidbody2D>();
    ball->AddComponent<engine::CircleCollider2D>()->SetRadius(0.25f);
    auto* sound = ball->AddComponent<game::CollisionSound>();
    sound->sound.asset = def;

    std::vector<float> volumes;
    for (int frame = 0; frame < 120; ++frame) {
        size_t before = activeFromPool().size();
        runtime.StepFrame();
        // Counts rises from frame to frame instead of the final size, because a finished sound
        // leaves the active list and would hide that it had played.
        if (activeFromPool().size() > before)
            volumes.push_back(activeFromPool().back()->GetComponent<engine::AudioSource>()->volume);
    }
    ASSERT_EQ(volumes.size(), 1u);
    // 4.5 to 5.5 units per second between the threshold 1 and the maximum 10.
    EXPECT_GT(volumes[0], 0.5f + 0.5f * 3.5f / 9);
    // The two bounds come to about 0.694 and 0.75; exactly 5 units per second would give 0.722.
    EXPECT_LT(volumes[0], 0.5f + 0.5f * 4.5f / 9);
    EXPECT_NEAR(ball->transform()->position().y, 0.75f, 0.02f) << "at rest on the floor";
}

TEST_F(SoundTest, ImpactsWithEqualThresholdAndMaximumPlayAtTheMinimum) {
    game::SoundDefinition* def = Definition();
    auto* body = engine::GameObject::Create("Body")->AddComponent<game::CollisionSound>();
    body->sound.asset = def;
    // The range between threshold and maximum is empty, so the share of the speed cannot be found
    // by dividing by it. Although 7 is above both, the impact plays at the minimum volume and not
    // at the full one.
    body->maxSpeed = body->speedThreshold = 2;
    body->PlayImpact(7);
    ASSERT_EQ(activeFromPool().size(), 1u);
    EXPECT_FLOAT_EQ(activeFromPool().front()->GetComponent<engine::AudioSource>()->volume, 0.5f);
}

TEST_F(SoundTest, ASoundSourcePlaysExactlyWhileItsObjectIsActive) {
    game::SoundDefinition* hum = Definition(1, 0.5f);
    hum->loop = true;
    auto* go = engine::GameObject::Create("Machine");
    // Kept inactive until the definition and volume are set, since activation is what starts the
    // sound.
    go->SetActive(false);
    auto* source = go->AddComponent<game::SoundSource>();
    source->soundDefinition.asset = hum;
    source->startVolume = 0.4f;
    go->SetActive(true);
    game::SoundInstance* i = source->instance.get();
    ASSERT_NE(i, nullptr);
    EXPECT_TRUE(i->followOwner);
    EXPECT_FLOAT_EQ(i->normalizedVolume(), 0.4f);
    // Twice the length of the half-second clip, so the sound is still there only because it loops.
    runtime.StepSeconds(1.0f);
    EXPECT_TRUE(i->audioSource->isPlaying());

    go->SetActive(false);
    EXPECT_TRUE(InPool(i));
    go->SetActive(true);
    // Read through the source again, as it need not have been given the same instance as before.
    EXPECT_TRUE(source->instance->audioSource->isPlaying());
}

TEST_F(SoundTest, ASoundSourceNeverStopsAnInstanceThatHasMovedOnToAnotherSound) {
    game::SoundDefinition* blip = Definition(1, 0.1f);
    auto* go = engine::GameObject::Create("Blipper");
    go->SetActive(false);
    go->AddComponent<game::SoundSource>()->soundDefinition.asset = blip;
    go->SetActive(true);
    runtime.StepSeconds(0.2f);  // the one-shot ended and went back to the pool

    game::SoundDefinition* other = Definition(1, 5.0f);
    game::SoundInstance* reused = other->Play(owner, 1, 1);
    // The case under test exists only if the pool hands out the very instance the source still
    // refers to, so this is asserted first.
    ASSERT_EQ(reused, go->GetComponent<game::SoundSource>()->instance.get());
    // The source has to notice that its old instance now belongs to another sound and leave it
    // running.
    go->SetActive(false);
    EXPECT_TRUE(reused->gameObject()->activeSelf());
    EXPECT_TRUE(reused->audioSource->isPlaying());
}

TEST_F(SoundTest, ButtonSoundsPlayAtTheMainCamera) {
    auto* rig = engine::GameObject::Create("Rig");
    rig->transform()->SetPosition({4, 2, -10});
    engine::GameObject::Create("Camera", rig->transform())->AddComponent<engine::Camera>();
    // MainCamera sits on the rig and the Camera on its child; the sound is owned by the rig.
    rig->AddComponent<game::MainCamera>();

    game::SoundDefinition* click = Definition();
    auto* button = engine::GameObject::Create("Button");
    // Far from the camera, so a sound played at the button itself would show in the position
    // check.
    button->transform()->SetPosition({300, 200, 0});
    auto* events = button->AddComponent<game::AudioEvents>();
    events->downSound.asset = click;
    events->OnButtonUp();  // no up sound: nothing
    EXPECT_TRUE(activeFromPool().empty());
    events->OnButtonDown();
    ASSERT_EQ(activeFromPool().size(), 1u);
    auto* i = activeFromPool().front()->GetComponent<game::SoundInstance>();
    EXPECT_EQ(i->owner.get(), rig->transform());
    EXPECT_EQ(i->transform()->position(), (engine::Vec3{4, 2, -10}));
}

TEST_F(SoundTest, ABareClipFollowsItsObjectAndRemovesItselfWhenDone) {
    engine::AudioClip* clip = Clip("line", 0.3f);
    auto* speaker = engine::GameObject::Create("Speaker");
    speaker->transform()->SetPosition({2, 0, 0});
    // The offset is given in the speaker's own axes: turned by 90 degrees, (1, 0) becomes (0, 1),
    // and the clip plays at (2, 1).
    speaker->transform()->SetLocalRotation(90);
    engine::AudioSource* s = game::AudioUtils::PlayClip(clip, 0.7f, speaker, engine::Vec3{1, 0, 0});
    engine::GameObject* go = s->gameObject();
    EXPECT_EQ(go->name, "Temp Audio (line)");
    // The clip's object is not a child of the speaker, so destroying the speaker does not take it
    // along.
    EXPECT_EQ(go->transform()->parent()->gameObject()->name, "__SOUNDS");
    EXPECT_EQ(go->scene(), &runtime.persistentScene());
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->spread, 0.0f);
    EXPECT_EQ(s->dopplerLevel, 0.0f);
    EXPECT_NEAR(go->transform()->position().x, 2, 1e-5);  // one unit along the turned x axis
    EXPECT_NEAR(go->transform()->position().y, 1, 1e-5);
    EXPECT_NEAR(go->transform()->rotation(), 90, 1e-4);

    speaker->transform()->SetPosition({5, 5, 0});
    // Following happens during a frame; before this step the clip is still at the old place.
    runtime.StepFrame();
    EXPECT_NEAR(go->transform()->position().x, 5, 1e-5);
    EXPECT_NEAR(go->transform()->position().y, 6, 1e-5);

    // A Ref turns false once its object is destroyed, whereas the raw pointer would be left
    // dangling.
    engine::Ref<engine::GameObject> ref = go;
    engine::Destroy(speaker);
    runtime.StepSeconds(0.1f);
    ASSERT_TRUE(ref);  // still speaking, where it was
    EXPECT_NEAR(go->transform()->position().y, 6, 1e-5);
    // Together with the earlier steps this passes the clip's 0.3 seconds.
    runtime.StepSeconds(0.3f);
    EXPECT_FALSE(ref);
}

TEST_F(SoundTest, ABareClipWithoutAnObjectPlaysAtAWorldPosition) {
    // With no object to follow, the vector is taken as a world position instead of an offset.
    engine::AudioSource* s =
        game::AudioUtils::PlayClip(Clip("loop", 0.2f), 1, nullptr, engine::Vec3{3, 3, 0}, 1, true);
    engine::Ref<engine::GameObject> ref = s->gameObject();
    runtime.StepSeconds(0.5f);  // a loop stays
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->transform()->position(), (engine::Vec3{3, 3, 0}));
    ref->SetActive(false);  // and deactivating it removes it
    // The removal takes effect in the course of the next frame.
    runtime.StepFrame();
    EXPECT_FALSE(ref);
}

TEST_F(SoundTest, ASoundScaleFindsTheFirstToneOfAPitch) {
    game::SoundScale scale;
    game::SoundDefinition* low = Definition();
    game::SoundDefinition* high = Definition();
    game::SoundDefinition* again = Definition();
    // Cx3 is listed twice on purpose: the search goes by list order and returns the first match. A
    // pitch that is not listed gives null.
    scale.tones = {{game::TonePitch::A1, {low}},
                   {game::TonePitch::Cx3, {high}},
                   {game::TonePitch::Cx3, {again}}};
    ASSERT_NE(scale.GetTone(game::TonePitch::Cx3), nullptr);
    EXPECT_EQ(scale.GetTone(game::TonePitch::Cx3)->sound.get(), high);
    EXPECT_EQ(scale.GetTone(game::TonePitch::Bb2), nullptr);
}
