// The cable variants that pick a link by place: the nearest link (the earlier of a tie),
// FixedCable pinning it (free while deactivated, back and frozen when reactivated), and a
// joint tied to the nearest link.
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/HingeJoint2D.h"
#include "game/props/CableLinks.h"
#include "game/props/ConnectToClosestCableElement.h"
#include "game/props/FixedCable.h"
#include "tests/game/props/CableTestSupport.h"

namespace {

class CableVariantsTest : public cabletest::CableTest {
protected:
    CableVariantsTest() {
        engine::Physics2D::SetGravity({0, -9.81f});
        // A straight cable of links half a unit apart from (-3, 2) to (3, 2).
        cable = MakeCable({.curve = {{-3, 2, 0}, {3, 2, 0}}, .withSounds = false});
    }
    engine::Vec3 LinkAt(int i) const {
        return cable->cableItems[static_cast<size_t>(i)]->transform()->position();
    }
    game::Cable* cable = nullptr;
};

TEST_F(CableVariantsTest, TheNearestLinkAndTheEarlierOfTwoAtTheSameDistance) {
    ASSERT_GE(cable->cableItems.size(), 4u);
    EXPECT_EQ(game::ClosestCableElement(*cable, LinkAt(2) + engine::Vec3{0.05f, 0.3f, 0}),
              cable->cableItems[2].get());
    // Halfway between links 1 and 2 (and above them): the one nearer the start wins.
    const engine::Vec3 between = (LinkAt(1) + LinkAt(2)) * 0.5f + engine::Vec3{0, 1, 0};
    EXPECT_EQ(game::ClosestCableElement(*cable, between), cable->cableItems[1].get());
    auto* unbuilt = engine::GameObject::Create("Unbuilt");
    unbuilt->SetActive(false);
    EXPECT_EQ(game::ClosestCableElement(*unbuilt->AddComponent<game::Cable>(), {}), nullptr);
}

TEST_F(CableVariantsTest, AFixedLinkFallsWhileDeactivatedAndJumpsBackFrozenWhenReactivated) {
    auto* pin = engine::GameObject::Create("Pin");
    pin->transform()->SetPosition(LinkAt(3) + engine::Vec3{0, 0.2f, 0});
    pin->AddComponent<game::FixedCable>()->cable = cable;
    Frame();
    game::CableItem* link = cable->cableItems[3].get();
    const engine::Vec3 place = link->transform()->position();
    EXPECT_TRUE(link->rb2d->isKinematic());
    Frames(60);
    EXPECT_NEAR((link->transform()->position() - place).magnitude(), 0, 1e-3f) << "pinned";
    pin->SetActive(false);
    EXPECT_FALSE(link->rb2d->isKinematic());
    Frames(60);
    EXPECT_LT(link->transform()->position().y, place.y - 0.5f) << "it falls with the cable";
    pin->SetActive(true);
    EXPECT_TRUE(link->rb2d->isKinematic());
    EXPECT_NEAR((link->transform()->position() - place).magnitude(), 0, 1e-3f);
    Frames(30);
    EXPECT_NEAR((link->transform()->position() - place).magnitude(), 0, 1e-3f);
}

TEST_F(CableVariantsTest, AJointIsTiedToTheNearestLinkAndBrokenDataIsNamed) {
    auto* weight = grabtest::GrabTest::Box("weight", (LinkAt(4) + engine::Vec3{0, -0.6f, 0}).xy(),
                                           {0.3f, 0.3f});
    auto* hinge = weight->gameObject()->AddComponent<engine::HingeJoint2D>();
    weight->gameObject()->AddComponent<game::ConnectToClosestCableElement>()->cable = cable;
    auto* lone = engine::GameObject::Create("No Joint");
    lone->AddComponent<game::ConnectToClosestCableElement>()->cable = cable;
    Frame();
    EXPECT_EQ(hinge->connectedBody(), cable->cableItems[4]->rb2d.get());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No Joint: no joint on its object"));
}

}  // namespace
