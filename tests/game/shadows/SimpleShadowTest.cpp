// A shadow drawing kept on the floor under its source: it follows the source's shadow and the
// floor's tilt, rests where it was while its source is hidden, and under a mirrored figure
// shows the mirrored drawing the right way round at the same place.
#include <gtest/gtest.h>
#include "engine/render/SpriteRenderer.h"
#include "game/camera/MainCamera.h"
#include "game/shadows/FollowShadow.h"
#include "game/shadows/ShadowUtils.h"
#include "game/shadows/SimpleShadow.h"
#include "tests/game/animation/AnimationFixture.h"
#include "tests/game/animation/FigureFixture.h"
#include "tests/game/shadows/ShadowFixture.h"

using namespace engine;
using rendertest::ExpectNear;
using shadowtest::TanDeg;

namespace {

class SimpleShadowTest : public AnimationTest {
protected:
    // A shadow drawing of `source`, found by its light as a child of the light's parent.
    game::SimpleShadow* ShadowOf(GameObject* source, Transform* parent, float zOffset = 0) {
        GameObject* go = GameObject::Create("Shadow", parent);
        go->AddComponent<SpriteRenderer>();
        auto* s = go->AddComponent<game::SimpleShadow>();
        s->source = source->transform();
        s->shadowZOffset = zOffset;
        return s;
    }
    void Frame() { runtime.StepFrame(1.0f / 60); }
};

TEST_F(SimpleShadowTest, TheDrawingLiesOnTheShadowOfItsSourceTurnedWithTheFloor) {
    GameObject* room = GameObject::Create("Room");
    shadowtest::Light light =
        shadowtest::MakeLight({0, -1, 0}, 10, -25, 30, 0.8f, room->transform());
    GameObject* ball = shadowtest::Point("Ball", {2, 1, 0}, room->transform());
    game::SimpleShadow* shadow = ShadowOf(ball, room->transform(), 0.5f);
    Frame();
    EXPECT_EQ(shadow->shadowSettings.get(), light.settings);
    EXPECT_EQ(shadow->shadowTarget.get(), light.target);
    const Vec3 expected =
        game::ShadowUtils::GetProjectedPoint({2, 1, 0}, *light.settings, *light.target, 0.5f);
    ExpectNear(shadow->transform()->position(), expected);
    ExpectNear(shadow->shadowPoint, expected);
    EXPECT_NEAR(shadow->transform()->rotation(), 10, 1e-4f);

    ball->transform()->SetPosition({4, 3, 0});
    Frame();
    ExpectNear(
        shadow->transform()->position(),
        game::ShadowUtils::GetProjectedPoint({4, 3, 0}, *light.settings, *light.target, 0.5f));
}

TEST_F(SimpleShadowTest, AHiddenSourceLeavesItsShadowWhereItWasUndrawn) {
    GameObject* room = GameObject::Create("Room");
    shadowtest::MakeLight({}, 0, -25, 0, 0.8f, room->transform());
    GameObject* ball = shadowtest::Point("Ball", {0, 1, 0}, room->transform());
    game::SimpleShadow* shadow = ShadowOf(ball, room->transform());
    auto* drawing = shadow->GetComponent<SpriteRenderer>();
    Frame();
    const Vec3 seen = shadow->transform()->position();
    EXPECT_TRUE(drawing->enabled());

    ball->SetActive(false);
    ball->transform()->SetPosition({5, 2, 0});
    Frame();
    EXPECT_FALSE(drawing->enabled());
    ExpectNear(shadow->transform()->position(), seen);

    ball->SetActive(true);
    Frame();
    EXPECT_TRUE(drawing->enabled());
    ExpectNear(shadow->transform()->position(), {5 + 2 * TanDeg(25), 0, 0});

    // Without a source there is nothing to follow: the drawing is left alone.
    shadow->source = nullptr;
    drawing->SetEnabled(false);
    Frame();
    EXPECT_FALSE(drawing->enabled());
}

// A figure faces right by its body's negative x scale. Its shadow objects are the body's
// siblings: they show the mirrored shadow drawing, unmirrored themselves, at the feet's
// shadow, and a point on the mirrored body casts its shadow where the mirrored point is.
TEST_F(SimpleShadowTest, AMirroredFigureCastsItsMirroredDrawingFromTheSamePlace) {
    WriteAnim("pose", {animtest::Frame("f0")});
    MakeManager();
    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "facing right" : "facing left");
        GameObject* room = GameObject::Create("Room");
        shadowtest::MakeLight({}, 0, -25, 30, 0.8f, room->transform());
        animtest::Figure f = animtest::Figure::Make("Figure", mirrored);
        f.root->transform()->SetParent(room->transform(), false);
        f.root->transform()->SetPosition({1, 0.5f, 0});  // in the air, half a unit up
        for (SpriteRenderer* part : {f.shadow, f.shadow2}) {
            auto* s = part->gameObject()->AddComponent<game::SimpleShadow>();
            s->source = f.body->transform();
        }
        GameObject* hand = shadowtest::Point("Hand", {}, f.body->transform());
        hand->transform()->SetLocalPosition({0.3f, 1, 0});
        game::SimpleShadow* handShadow = ShadowOf(hand, room->transform());
        f.controller->PlayImmediately("pose");
        Frame();

        const Vec3 feet{1 + 0.5f * TanDeg(25), 0.5f * TanDeg(30) * 0.8f, 0};
        ExpectNear(f.shadow->transform()->position(), feet);
        ExpectNear(f.shadow2->transform()->position(), feet);
        EXPECT_EQ(animtest::Figure::Shown(f.shadow), mirrored ? "shadowm" : "shadow");
        EXPECT_EQ(animtest::Figure::Shown(f.shadow2), mirrored ? "shadow" : "shadowm");
        EXPECT_EQ(f.shadow->transform()->lossyScale().x, 1) << "the drawing is not mirrored twice";
        const float handX = 1 + (mirrored ? -0.3f : 0.3f);
        ExpectNear(handShadow->transform()->position(),
                   {handX + 1.5f * TanDeg(25), 1.5f * TanDeg(30) * 0.8f, 0});
        DestroyImmediate(room);
    }
}

// Something that sits in a figure's shadow: each physics step it is put under the middle of
// the shadow drawing as the main camera shows it (on the camera's plane), raised by yOffset;
// while the figure shows an empty frame it stays where it is.
TEST_F(SimpleShadowTest, AFollowerSitsInTheMiddleOfTheFiguresShadowDrawing) {
    WriteAnim("pose", {animtest::Frame("f0")});
    WriteAnim("gone", {animtest::Frame("")});
    MakeManager();
    GameObject* rig = GameObject::Create("Main Camera");
    rig->transform()->SetPosition({0, 0, -10});
    GameObject::Create("Camera", rig->transform())->AddComponent<Camera>();
    rig->AddComponent<game::MainCamera>();
    animtest::Figure f = animtest::Figure::Make("Figure");
    f.root->transform()->SetPosition({1, -0.5f, 0});
    f.shadow->transform()->SetLocalPosition({0.25f, 0, 0});
    f.controller->PlayImmediately("pose");
    auto* follower = GameObject::Create("Dust")->AddComponent<game::FollowShadow>();
    follower->target = f.renderer;
    follower->yOffset = 0.5f;
    runtime.StepSeconds(0.1f);
    // The shadow drawing is centred on its pivot: the middle is the shadow object's place.
    const Vec3 at = follower->transform()->position();
    EXPECT_NEAR(at.x, 1.25f, 1e-3f);
    EXPECT_NEAR(at.y, -0.5f + 0.5f, 1e-3f);
    EXPECT_NEAR(at.z, -10, 1e-3f) << "on the main camera's plane";

    f.controller->PlayImmediately("gone");
    f.root->transform()->SetPosition({3, 0, 0});
    runtime.StepSeconds(0.1f);
    EXPECT_NEAR(follower->transform()->position().x, 1.25f, 1e-3f) << "no drawing, no move";
}

}  // namespace
