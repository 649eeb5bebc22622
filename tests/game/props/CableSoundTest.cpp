// The cable's three loops: what moves them (link speed, contacts, joint forces), their fade,
// and the kinematic switch.
#include <gmock/gmock.h>
#include <cmath>
#include "CableTestSupport.h"

using namespace engine;
using game::Cable;

namespace cabletest {
namespace {

// These tests build a cable, set its link speeds and contact flags by hand or drag it with a
// finger, then read the volume and pitch of its looping sources. Most of them start from a
// kinematic cable, so that gravity adds no motion of its own. The sound values are smoothed over
// updates, so a test has to let them settle before it compares numbers. The last test leaves sound
// aside and checks which bodies change type when the cable is switched between kinematic and
// dynamic.
class CableSoundTest : public CableTest {
protected:
    Cable* StillCable() {
        Cable* c = MakeCable({.curve = {{-2, 0}, {2, 0}}});
        c->SetKinematic(true);
        return c;
    }
    static AudioSource* Source(const Ref<game::SoundInstance>& s) {
        return s ? s->audioSource.get() : nullptr;
    }
    // The smoothed values settle after enough late updates at one frame's time.
    static void Settle(Cable* c) {
        // UpdateSound is called directly, without stepping the runtime, so no physics step runs in
        // between to change the velocities and contact flags a test has set.
        for (int i = 0; i < 300; ++i) c->UpdateSound();
    }
};

TEST_F(CableSoundTest, AStillCableTouchingNothingIsSilent) {
    Cable* cable = StillCable();
    runtime.StepFrames(30);
    for (auto* s :
         {&cable->dragSoundSource, &cable->moveAirSoundSource, &cable->tensionSoundSource}) {
        // This has to be an ASSERT, because the lines below dereference the source.
        ASSERT_NE(Source(*s), nullptr) << "all three loops play from activation";
        EXPECT_TRUE((*s)->audioSource->loop);
        EXPECT_FLOAT_EQ(Source(*s)->volume, 0);
        EXPECT_FLOAT_EQ(Source(*s)->pitch, 0.5f);
        EXPECT_EQ((*s)->owner.get(), cable->soundPosition->transform());
    }
    // The sounds come from between the two items.
    EXPECT_EQ(cable->soundPosition->transform()->position(), Vec3(0, 0, 0));
}

TEST_F(CableSoundTest, DragFollowsSpeedWhileLinksTouchAndAirFollowsSpeedAlone) {
    struct Case {
        float speed;
        int touching;
        float dragVolume, dragPitch, airVolume, airPitch;
    };
    // 8 links; four touching give the full share of the drag sound.
    for (Case c : {Case{0, 8, 0, 0.5f, 0, 0.5f}, Case{5, 0, 0, 1.25f, 0.025f, 0.75f},
                   Case{5, 4, 0.25f, 1.25f, 0.025f, 0.75f},
                   Case{5, 2, 0.125f, 1.25f, 0.025f, 0.75f}, Case{25, 8, 0.5f, 2, 0.1f, 1.5f}}) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", touching " << c.touching);
        Cable* cable = StillCable();
        runtime.StepFrame();
        // The 4-unit curve at the default item length of 0.5 gives 8 links. The touching counts in
        // the table rely on this number.
        ASSERT_EQ(cable->cableItems.size(), 8u);
        for (size_t i = 0; i < cable->cableItems.size(); ++i) {
            game::CableItem* link = cable->cableItems[i].get();
            link->rb2d->SetVelocity({0, c.speed});
            // The first links in order are marked as touching. At speed 5, four of them give drag
            // volume 0.25 and two give half of that, 0.125, while pitch and the air sound stay the
            // same.
            link->isColliding = int(i) < c.touching;
        }
        Settle(cable);
        EXPECT_NEAR(Source(cable->dragSoundSource)->volume, c.dragVolume, 1e-3f);
        EXPECT_NEAR(Source(cable->dragSoundSource)->pitch, c.dragPitch, 1e-3f);
        EXPECT_NEAR(Source(cable->moveAirSoundSource)->volume, c.airVolume, 1e-3f);
        EXPECT_NEAR(Source(cable->moveAirSoundSource)->pitch, c.airPitch, 1e-3f);
        EXPECT_FLOAT_EQ(Source(cable->tensionSoundSource)->volume, 0);
        // MakeCable overwrites anchor and plug, so all three objects go before the next case
        // builds its own in the same place.
        DestroyImmediate(cable->gameObject());
        DestroyImmediate(anchor->gameObject());
        DestroyImmediate(plug->gameObject());
    }
}

TEST_F(CableSoundTest, TheCreakRisesWhileAFingerPullsTheCableTautAndDiesAwayAfter) {
    Cable* cable = MakeCable({.curve = {{-3, 1}, {-1, 0}, {1, 0.5f}, {2.5f, 1}}, .plugMass = 0.8f});
    runtime.StepFrames(30);
    EXPECT_FLOAT_EQ(Source(cable->tensionSoundSource)->volume, 0) << "hanging is not enough";
    Down(0, plug->position());
    Frame();
    float loudest = 0;
    for (int i = 0; i < 90; ++i) {
        // The target is about 12 units from the anchor at (-3, 1), while the cable's curve is only
        // about 6 long, so the finger keeps pulling against a taut cable.
        Move(0, {8, -4});
        Frame();
        // The peak is kept because the test bounds the loudest moment of the pull, not the volume
        // of one particular frame.
        loudest = std::max(loudest, Source(cable->tensionSoundSource)->volume);
    }
    EXPECT_GT(loudest, 0.05f);
    EXPECT_LE(loudest, 0.5f);
    Lift(0);
    runtime.StepFrames(120);
    EXPECT_LT(Source(cable->tensionSoundSource)->volume, 0.01f);
}

TEST_F(CableSoundTest, FadeOutSoundsBringsEveryVolumeToZeroSlowlyAtFirst) {
    Cable* cable = StillCable();
    for (auto& item : cable->cableItems) {
        // This is the speed of the loudest case in the table above, with every link marked as
        // touching, so the fade does not begin from a resting cable.
        item->rb2d->SetVelocity({0, 25});
        item->isColliding = true;
    }
    cable->FadeOutSounds(2);
    runtime.StepSeconds(1);
    // A quadratic ease-in gives 1 - 0.5 * 0.5 = 0.75 at half time, where a linear fade would
    // already be at 0.5.
    EXPECT_NEAR(cable->volumeMultiplier, 0.75f, 0.02f) << "ease-in: a quarter gone at half time";
    // The extra tenth of a second carries the clock past the 2-second end, so the exact zero does
    // not depend on how the frames divide the time.
    runtime.StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(cable->volumeMultiplier, 0);
    for (auto* s :
         {&cable->dragSoundSource, &cable->moveAirSoundSource, &cable->tensionSoundSource})
        EXPECT_FLOAT_EQ(Source(*s)->volume, 0);
}

TEST_F(CableSoundTest, DeactivationStopsTheLoopsAndActivationStartsThemAgain) {
    Cable* cable = StillCable();
    // The raw pointer is kept because the cable drops its own reference on deactivation, and the
    // instance still has to be examined after that.
    game::SoundInstance* drag = cable->dragSoundSource.get();
    ASSERT_NE(drag, nullptr);
    cable->gameObject()->SetActive(false);
    EXPECT_EQ(cable->dragSoundSource.get(), nullptr);
    EXPECT_FALSE(drag->isActiveAndEnabled()) << "back in its pool";
    cable->gameObject()->SetActive(true);
    ASSERT_NE(cable->dragSoundSource.get(), nullptr);
    EXPECT_TRUE(cable->dragSoundSource->isActiveAndEnabled());
}

TEST_F(CableSoundTest, SetKinematicSwitchesLinksAndOnlyTheEndBodiesThatWereDynamicOnCreation) {
    plug = nullptr;
    CableSetup s{.curve = {{-2, 0}, {2, 0}}};
    Cable* cable = MakeCable(s);
    // A second cable whose end item was kinematic when it was made.
    Rigidbody2D* held = Box("held", {2, -2}, {0.3f, 0.3f}, 0, RigidbodyType2D::Kinematic);
    GameObject* go = GameObject::Create("Cable 2");
    // The object stays inactive until its spline, end items and template are set, so that
    // activation finds them all in place.
    go->SetActive(false);
    go->AddComponent<BezierSplineComponent>()->points = {{.position = {-2, -2}},
                                                         {.position = {2, -2}}};
    Cable* second = go->AddComponent<Cable>();
    // The first cable's dynamic plug serves as the start item, which gives this cable one dynamic
    // and one kinematic end.
    second->startItem = plug->gameObject();
    second->endItem = held->gameObject();
    second->inbetweenItemTemplate = kLinkTemplate;
    go->SetActive(true);
    ASSERT_TRUE(second->endWasKinematic);
    ASSERT_FALSE(second->startWasKinematic);

    second->SetKinematic(true);
    EXPECT_TRUE(plug->isKinematic());
    for (auto& item : second->cableItems) EXPECT_TRUE(item->rb2d->isKinematic());
    // The plug turns dynamic again but the held box does not: the flags recorded on creation
    // decide, not the type a body has just before the call.
    second->SetNotKinematic();
    EXPECT_FALSE(plug->isKinematic());
    EXPECT_TRUE(held->isKinematic()) << "kinematic on creation, kinematic it stays";
    for (auto& item : second->cableItems) EXPECT_FALSE(item->rb2d->isKinematic());
    (void)cable;
}

}  // namespace
}  // namespace cabletest
