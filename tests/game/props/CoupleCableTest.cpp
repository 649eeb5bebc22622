// The couple cable's frame step: the plug put at the drawing's secondary pivot, mirrored with
// the figure in place but not in angle, only while connected and only for drawn frames.
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SliderJoint2D.h"
#include "game/animation/SpriteAnimation.h"
#include "game/props/CoupleCable.h"
#include "tests/game/animation/AnimationFixture.h"
#include "tests/game/animation/FigureFixture.h"

namespace {

// Frames of a small written animation are handed straight to the couple cable, and the tests check
// where the plug's body ends up. Each frame's secondary pivot is turned from pixels into a place
// relative to the figure's renderer. The first test covers placement and mirroring, the second the
// cases in which the plug must stay put and the "connect" event that takes it back. Gravity is
// off, so the plug does not drift by itself.
class CoupleCableTest : public AnimationTest {
protected:
    CoupleCableTest() {
        engine::Physics2D::SetGravity({0, 0});
        animtest::Json held = animtest::Frame("f0");
        // At 80 pixels to the unit this is (0.5, 0.2) from the renderer, so with the figure at x =
        // 1 the plug belongs at (1.5, 0.2).
        held["compoundSprite"]["secondaryPivotOffset"] = {40, 16};
        held["compoundSprite"]["secondaryPivotAngle"] = 30;
        // The second frame has no drawing and serves as the empty frame in the second test.
        WriteAnim("anim-hold", {held, animtest::Frame("")});
        MakeManager();
        figure = animtest::Figure::Make("Figure");
        figure.root->transform()->SetPosition({1, 0, 0});
        auto* plugObject = engine::GameObject::Create("Plug");
        plugObject->SetActive(false);
        plug = plugObject->AddComponent<engine::Rigidbody2D>();
        // Both sliders start disabled, so they put no constraint on the plug while it is being
        // placed.
        plugObject->AddComponent<engine::SliderJoint2D>()->SetEnabled(false);
        plugObject->AddComponent<engine::SliderJoint2D>()->SetEnabled(false);
        plugObject->SetActive(true);
        auto* holder = engine::GameObject::Create("Guy");
        holder->SetActive(false);
        guy = holder->AddComponent<game::CoupleCable>();
        // The references are set while the holder is inactive, so they are there when it is
        // activated.
        guy->animationController = figure.controller;
        guy->animationRenderer = figure.renderer;
        guy->plug = plug;
        holder->SetActive(true);
    }
    animtest::Figure figure;
    engine::Rigidbody2D* plug = nullptr;
    game::CoupleCable* guy = nullptr;
};

TEST_F(CoupleCableTest, ThePlugFollowsTheSecondaryPivotMirroredInPlaceButNotInAngle) {
    EXPECT_TRUE(guy->plugFixJoint && guy->plugFixJoint2) << "the plug's two sliders";
    // Looking up a slider by type twice could return the same one both times, so the two must also
    // differ.
    EXPECT_NE(guy->plugFixJoint.get(), guy->plugFixJoint2.get());
    const game::SpriteAnimationFrame& frame = Load("anim-hold")->frames[0];
    struct Case {
        bool flipped;
        float x;  // the renderer stands at x = 1; 40 pixels are half a unit
    };
    // Mirroring turns the x offset from 1 + 0.5 into 1 - 0.5, while height and angle are expected
    // to be the same in both cases.
    for (const Case c : {Case{false, 1.5f}, Case{true, 0.5f}}) {
        SCOPED_TRACE(c.flipped ? "mirrored" : "as drawn");
        figure.renderer->SetIsFlipped(c.flipped);
        guy->OnFrameChanged(&frame);
        EXPECT_NEAR(plug->position().x, c.x, 1e-4f);
        EXPECT_NEAR(plug->position().y, 0.2f, 1e-4f);
        // 30 + 180 degrees, as the engine keeps angles: -150.
        EXPECT_NEAR(plug->transform()->rotation(), -150, 1e-3f);
        EXPECT_EQ(plug->velocity(), (engine::Vec2{0, 0}));
    }
}

TEST_F(CoupleCableTest, AnEmptyFrameOrALooseHandLeavesThePlugWhereItIs) {
    // This place is far from the pivot at (1.5, 0.2), so any unwanted placement would show.
    plug->SetPosition({5, 5});
    guy->OnFrameChanged(&Load("anim-hold")->frames[1]);
    guy->OnFrameChanged(nullptr);
    EXPECT_NEAR(plug->position().x, 5, 1e-4f);
    guy->connected = false;
    // This is the frame that moved the plug in the test above, so only the cleared connected flag
    // can hold it back.
    guy->OnFrameChanged(&Load("anim-hold")->frames[0]);
    EXPECT_NEAR(plug->position().x, 5, 1e-4f);
    // "connect" takes it again at once, at the frame the figure shows.
    figure.controller->SetAnimation("anim-hold", {});
    figure.controller->SendFrameEvent();
    guy->OnAnimationEvent("connect");
    EXPECT_TRUE(guy->connected);
    EXPECT_TRUE(plug->isKinematic());
    // No frame change follows the event, so "connect" itself must have placed the plug.
    EXPECT_NEAR(plug->position().x, 1.5f, 1e-4f);
}

}  // namespace
