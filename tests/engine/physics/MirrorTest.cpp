// A hierarchy under a negative x scale behaves as the mirror image of its twin: shapes,
// anchors, hinge limits and motors included, and its joints read the twin's values.
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include "PhysicsFixture.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/SliderJoint2D.h"

using namespace engine;

namespace {

class MirrorTest : public PhysicsTest {
protected:
    struct Chain {
        GameObject* root;
        std::vector<Rigidbody2D*> links;
        std::vector<HingeJoint2D*> hinges;
    };
    // A horizontal chain of five links hanging from a fixed block, with lopsided limits and
    // one motor, so that an unmirrored limit or motor would show at once.
    // `mirrorLater`: the scale is put on after the joints are connected (before a step, as a
    // puppet is turned round when its figure faces right).
    Chain MakeChain(Vec2 at, float scaleX, bool mirrorLater = false) {
        Chain c;
        c.root = Object("chain", at);
        if (!mirrorLater) c.root->transform()->SetLocalScale({scaleX, 1, 1});
        Rigidbody2D* previous =
            BoxBody("block", {0, 0}, {0.4f, 0.4f}, RigidbodyType2D::Static, c.root->transform());
        for (int i = 0; i < 5; ++i) {
            Rigidbody2D* link = BoxBody("link", {0.5f + i, 0}, {1, 0.2f}, RigidbodyType2D::Dynamic,
                                        c.root->transform());
            link->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
            auto* hinge = link->gameObject()->AddComponent<HingeJoint2D>();
            hinge->SetAnchor({-0.5f, 0});
            hinge->SetLimits({-20, 45});
            hinge->SetUseLimits(true);
            hinge->SetConnectedBody(previous);
            if (i == 3) {
                hinge->SetMotor({60, 30});
                hinge->SetUseMotor(true);
            }
            c.links.push_back(link);
            c.hinges.push_back(hinge);
            previous = link;
        }
        if (mirrorLater) c.root->transform()->SetLocalScale({scaleX, 1, 1});
        return c;
    }
};

TEST_F(MirrorTest, AMirroredHingeChainMovesAsTheMirrorImageOfItsTwin) {
    for (bool later : {false, true}) {
        SCOPED_TRACE(later ? "mirrored after its joints were connected"
                           : "mirrored from the start");
        Chain plain = MakeChain({-10, 0}, 1, later);
        Chain mirrored = MakeChain({10, 0}, -1, later);
        Steps(1);  // a scale put on by code reaches the bodies and joints at the next sync
        EXPECT_FALSE(plain.hinges[0]->mirrored());
        EXPECT_TRUE(mirrored.hinges[0]->mirrored());
        float lowest = 0, highest = 0;
        for (int step = 0; step < 150; ++step) {
            Steps(1);
            for (size_t i = 0; i < plain.links.size(); ++i) {
                SCOPED_TRACE(testing::Message() << "step " << step << ", link " << i);
                Vec2 p = plain.links[i]->position() - Vec2{-10, 0};
                Vec2 m = mirrored.links[i]->position() - Vec2{10, 0};
                ASSERT_NEAR(m.x, -p.x, 2e-3f);
                ASSERT_NEAR(m.y, p.y, 2e-3f);
                ASSERT_NEAR(mirrored.links[i]->rotation(), -plain.links[i]->rotation(), 0.1f);
                ASSERT_NEAR(mirrored.hinges[i]->jointAngle(), plain.hinges[i]->jointAngle(), 0.1f);
                lowest = std::min(lowest, plain.hinges[i]->jointAngle());
                highest = std::max(highest, plain.hinges[i]->jointAngle());
            }
        }
        // The limits were reached, so the mirror of the limits was tested.
        EXPECT_LT(lowest, -19);
        EXPECT_GT(highest, 44);
        EXPECT_EQ(mirrored.hinges[0]->limitState(), plain.hinges[0]->limitState());
        DestroyImmediate(plain.root);
        DestroyImmediate(mirrored.root);
    }
}

TEST_F(MirrorTest, AMirroredSliderRunsAlongTheMirroredAxis) {
    auto make = [&](float scaleX) {
        GameObject* root = Object("rig", {0, 5});
        root->transform()->SetLocalScale({scaleX, 1, 1});
        Rigidbody2D* base =
            BoxBody("base", {0, 0}, {0.2f, 0.2f}, RigidbodyType2D::Static, root->transform());
        Rigidbody2D* cart =
            BoxBody("cart", {1, 0}, {0.2f, 0.2f}, RigidbodyType2D::Dynamic, root->transform());
        cart->SetGravityScale(0);
        auto* slider = base->gameObject()->AddComponent<SliderJoint2D>();
        slider->SetAngle(30);
        slider->SetMotor({1, 100});
        slider->SetUseMotor(true);
        slider->SetConnectedBody(cart);
        return std::pair{cart, slider};
    };
    auto [plainCart, plainSlider] = make(1);
    auto [mirroredCart, mirroredSlider] = make(-1);
    Steps(50);
    EXPECT_NEAR(plainSlider->jointTranslation(), 1, 0.01f);
    EXPECT_NEAR(mirroredSlider->jointTranslation(), plainSlider->jointTranslation(), 1e-4f);
    EXPECT_NEAR(mirroredCart->position().x, -plainCart->position().x, 1e-4f);
    EXPECT_NEAR(mirroredCart->position().y, plainCart->position().y, 1e-4f);
    EXPECT_NEAR(plainCart->position().y, 5.5f, 0.01f);  // 1 unit along 30 degrees
}

}  // namespace
