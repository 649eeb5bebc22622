// The couple cable on a real cable: a puppet's hand that takes the plug (jointed at its cable
// point, the drawn cable ending there) and lets it go again, and the hand's "disconnect":
// the plug shoved off, its sounds fading, and cable and plug hidden three seconds later.
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/SliderJoint2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/animation/AnimationTemplateInstance.h"
#include "game/props/CoupleCable.h"
#include "game/props/Line.h"
#include "game/puppets/PuppetCableConnectionPoint.h"
#include "tests/game/props/CableTestSupport.h"

namespace {

class CoupleCableReleaseTest : public cabletest::CableTest {
protected:
    CoupleCableReleaseTest() {
        engine::Physics2D::SetGravity({0, 0});
        cable = MakeCable({.curve = {{-2, 1, 0}, {1, 1, 0}}, .withSounds = false});
        cable->gameObject()->AddComponent<game::Line>();
        engine::GameObject* plugObject = plug->gameObject();
        sliders[0] = plugObject->AddComponent<engine::SliderJoint2D>();
        sliders[1] = plugObject->AddComponent<engine::SliderJoint2D>();
        sliders[1]->SetAngle(90);
        for (engine::SliderJoint2D* s : sliders) s->SetEnabled(false);
        drawing = plugObject->AddComponent<engine::SpriteRenderer>();
        drawing->sortingLayerName = "Characters";
        drawing->SetEnabled(false);
        auto* holder = engine::GameObject::Create("Guy");
        holder->SetActive(false);
        guy = holder->AddComponent<game::CoupleCable>();
        guy->plug = plug;
        guy->cable = cable;
        guy->setBackLayerOnDisconnect = {drawing};
        guy->cableLayerAfterDisconnect = "Back";
        holder->SetActive(true);
    }
    // A puppet with one hand at `at`, turned 30 degrees, its cable point 0.2 along it.
    std::pair<game::AnimationTemplateInstance*, engine::Rigidbody2D*> Puppet(
        engine::Vec2 at, engine::RigidbodyType2D type) {
        auto* puppet = engine::GameObject::Create("Puppet");
        auto* instance = puppet->AddComponent<game::AnimationTemplateInstance>();
        auto* handObject = engine::GameObject::Create("hand", puppet->transform());
        handObject->transform()->SetPositionAndRotation(engine::Vec3(at), 30);
        auto* hand = handObject->AddComponent<engine::Rigidbody2D>();
        hand->SetBodyType(type);
        auto* pointObject = engine::GameObject::Create("handNearCable", handObject->transform());
        pointObject->transform()->SetLocalPosition({0.2f, 0, 0});
        auto* point = pointObject->AddComponent<game::PuppetCableConnectionPoint>();
        point->connectionBody = hand;
        point->connectionPoint = pointObject->transform();
        return {instance, hand};
    }

    game::Cable* cable = nullptr;
    engine::SliderJoint2D* sliders[2] = {};
    engine::SpriteRenderer* drawing = nullptr;
    game::CoupleCable* guy = nullptr;
};

TEST_F(CoupleCableReleaseTest, APuppetsHandHoldsThePlugAtItsCablePointUntilItGoes) {
    EXPECT_EQ(guy->plugFixJoint.get(), sliders[0]);
    EXPECT_EQ(guy->plugFixJoint2.get(), sliders[1]);
    guy->Connect();
    ASSERT_TRUE(plug->isKinematic());
    // The puppet: a hand turned 30 degrees within the cable's reach.
    auto [instance, hand] = Puppet({0.3f, 1.6f}, engine::RigidbodyType2D::Kinematic);
    engine::GameObject* pointObject = hand->gameObject()->transform()->GetChild(0)->gameObject();
    Frame();

    guy->OnTemplateInstantiated(instance);
    for (engine::SliderJoint2D* s : sliders) {
        EXPECT_TRUE(s->enabled());
        EXPECT_EQ(s->connectedBody(), hand);
        EXPECT_NEAR(s->connectedAnchor().x, 0.2f, 1e-4f);
        EXPECT_NEAR(s->connectedAnchor().y, 0, 1e-4f);
    }
    EXPECT_EQ(cable->overrideVisualEnd.get(), pointObject->transform()) << "drawn to the hand";
    EXPECT_FALSE(plug->isKinematic()) << "physics holds it now, through the two sliders";
    Frames(30);
    const engine::Vec3 at = pointObject->transform()->position();
    EXPECT_NEAR(plug->position().x, at.x, 0.05f);
    EXPECT_NEAR(plug->position().y, at.y, 0.05f);

    // The puppet goes: the plug hangs on its cable alone.
    guy->OnTemplateEnd();
    EXPECT_EQ(cable->overrideVisualEnd.get(), nullptr);
    for (engine::SliderJoint2D* s : sliders) EXPECT_FALSE(s->enabled());
    // A puppet without a cable point leaves the plug alone.
    auto* bare =
        engine::GameObject::Create("Bare")->AddComponent<game::AnimationTemplateInstance>();
    guy->OnTemplateInstantiated(bare);
    EXPECT_FALSE(sliders[0]->enabled());
    EXPECT_EQ(cable->overrideVisualEnd.get(), nullptr);
}

TEST_F(CoupleCableReleaseTest, APlugTornFromTheHandIsLetGoWhenThePuppetIsPosedBack) {
    // The cable's other end is a loose plug too, as in the couple's scene.
    anchor->SetBodyType(engine::RigidbodyType2D::Dynamic);
    anchor->SetMass(0.4f);
    guy->Connect();
    auto [instance, hand] = Puppet({0.3f, 1.6f}, engine::RigidbodyType2D::Dynamic);
    Frame();
    guy->OnTemplateInstantiated(instance);
    Frames(10);
    ASSERT_TRUE(sliders[0]->enabled());
    // A hard pull on the cable has torn the plug 8 units off the limp hand when the
    // puppet starts its return to its pose: its bodies follow the blend now, not the
    // physics.
    hand->SetPosition(hand->position() + engine::Vec2{8, 0});
    hand->SetKinematic(true);
    float widestGap = 0, farthest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Frame();
        widestGap = std::max(widestGap, WidestHingeGap(cable));
        farthest = std::max(farthest, (plug->position() - anchor->position()).magnitude());
    }
    for (engine::SliderJoint2D* s : sliders) EXPECT_FALSE(s->enabled());
    EXPECT_LT(farthest, 3.05f) << "the plugs stay a cable's length apart";
    EXPECT_LT(widestGap, 0.05f) << "the cable never tears apart";
}

TEST_F(CoupleCableReleaseTest, APlugInTheHandStaysThereWhenThePuppetIsPosedBack) {
    guy->Connect();
    auto [instance, hand] = Puppet({0.3f, 1.6f}, engine::RigidbodyType2D::Dynamic);
    hand->SetMass(5);
    Frame();
    guy->OnTemplateInstantiated(instance);
    Frames(30);
    hand->SetKinematic(true);
    Frames(30);
    for (engine::SliderJoint2D* s : sliders) EXPECT_TRUE(s->enabled());
    const engine::Vec3 at = hand->transform()->GetChild(0)->position();
    EXPECT_NEAR(plug->position().x, at.x, 0.05f);
    EXPECT_NEAR(plug->position().y, at.y, 0.05f);
}

TEST_F(CoupleCableReleaseTest, LetGoThePlugIsShovedItsSoundFadesAndBothHideThreeSecondsLater) {
    guy->Connect();
    // Its right points up, away from the straight cable that would hold it back.
    plug->transform()->SetRotation(90);
    const engine::Vec3 before = plug->transform()->position();
    guy->Disconnect();
    EXPECT_FALSE(guy->connected);
    EXPECT_NEAR(plug->transform()->position().y - before.y, 0.2f, 1e-4f) << "along its right";
    EXPECT_TRUE(drawing->enabled());
    EXPECT_EQ(drawing->sortingLayerName, "Back");
    EXPECT_EQ(cable->GetComponent<game::Line>()->sortingLayer, "Back");

    runtime.StepSeconds(0.05f);
    EXPECT_TRUE(plug->isKinematic()) << "the shove waits a tenth of a second";
    EXPECT_FLOAT_EQ(cable->volumeMultiplier, 1);
    runtime.StepSeconds(0.1f);
    EXPECT_FALSE(plug->isKinematic());
    EXPECT_GT(plug->velocity().y, 1) << "shoved off to its right";
    EXPECT_LT(cable->volumeMultiplier, 1);

    engine::Ref<game::Cable> cableRef = cable;
    engine::Ref<engine::Rigidbody2D> plugRef = plug;
    runtime.StepSeconds(2.75f);  // 2.9 s after the hand let go
    ASSERT_TRUE(cableRef && plugRef) << "both stay for three seconds";
    EXPECT_GT(cable->volumeMultiplier, 0);
    EXPECT_LT(cable->volumeMultiplier, 0.2f) << "nearly faded";
    runtime.StepSeconds(0.15f);
    // Hidden, kept for a later visit of the level.
    ASSERT_TRUE(cableRef && plugRef);
    EXPECT_FALSE(cable->gameObject()->activeSelf());
    EXPECT_FALSE(plug->gameObject()->activeSelf());
}

}  // namespace
