// The render system builds each frame into the buffers of the last one: nothing of an
// earlier frame (passes, clears, items, parameters, places) may show in a later one.
#include <gtest/gtest.h>
#include "RenderFixture.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace {

// Each test draws, changes the scene and draws again, then checks the later frame against the
// scene as it now stands. The shared sprite is one quad of 4 vertices and 6 indices, so leftovers
// show up in the counts. Each frame is read before the next Draw(), because the returned reference
// is to storage that the next frame is built into.
class FrameReuseTest : public RenderTest {
protected:
    SpriteRef sprite = Sprite::FromTexture(
        std::make_shared<Texture>("page", Image(8, 8, {255, 255, 255, 255})), 8);
};

TEST_F(FrameReuseTest, AFrameAfterABiggerOneHoldsNothingOfIt) {
    Camera* first = MakeCamera("First", {0, 0, -10}, 5);
    first->backgroundColor = Color(1, 0, 0, 1);
    Camera* second = MakeCamera("Second", {0, 0, -10}, 5);
    // Depth 1 puts this pass at index 1. With the first camera off it moves to index 0, where the
    // red clear was, and as it clears nothing itself a leftover would show.
    second->depth = 1;
    second->clearFlags = CameraClearFlags::Nothing;
    SpriteRenderer* tinted = MakeSprite("tinted", sprite, {0, 0, 0});
    tinted->sortingOrder = -1;  // drawn first: its item's place is reused below
    MaterialPropertyBlock block;
    block.SetFloat("_Strength", 2);
    tinted->SetPropertyBlock(block);
    SpriteRenderer* other = MakeSprite("a", sprite, {1, 0, 0});
    SpriteRenderer* plain = MakeSprite("b", sprite, {2, 0, 0});

    const RenderFrame& big = Draw();
    ASSERT_EQ(big.passes.size(), 2u);
    EXPECT_EQ(big.passes[0].items.size(), 3u);
    EXPECT_EQ(big.passes[0].batches.size(), 2u);  // the tinted one has parameters of its own

    // One camera and the sprite "b" remain, in places last used for a clear colour and a parameter
    // block.
    first->SetEnabled(false);
    DestroyImmediate(tinted->gameObject());
    DestroyImmediate(other->gameObject());
    const RenderFrame& small = Draw();
    ASSERT_EQ(small.passes.size(), 1u);
    const CameraPass& pass = small.passes[0];
    EXPECT_EQ(pass.camera.get(), second);
    EXPECT_FALSE(pass.clearColor.has_value()) << "the first camera's clear stays with it";
    ASSERT_EQ(pass.items.size(), 1u);
    EXPECT_EQ(pass.items[0].renderer.get(), plain);
    EXPECT_TRUE(pass.items[0].parameters.isEmpty());
    EXPECT_EQ(pass.items[0].firstVertex, 0u);
    EXPECT_EQ(pass.items[0].firstIndex, 0u);
    ASSERT_EQ(pass.batches.size(), 1u);
    EXPECT_EQ(pass.batches[0].itemCount, 1u);
    EXPECT_EQ(pass.batches[0].indexCount, 6u);
    EXPECT_EQ(small.vertices.size(), 4u);
    EXPECT_EQ(small.indices.size(), 6u);

    // Growing back must not revive old contents: pass 1 now holds one item, not three.
    first->SetEnabled(true);
    const RenderFrame& again = Draw();
    ASSERT_EQ(again.passes.size(), 2u);
    EXPECT_EQ(again.passes[0].camera.get(), first);
    EXPECT_EQ(again.passes[0].clearColor, std::optional<Color>(Color(1, 0, 0, 1)));
    EXPECT_EQ(again.passes[1].items.size(), 1u);
}

TEST_F(FrameReuseTest, ASpriteWhoseParentMovedBetweenFramesDrawsAtItsNewPlace) {
    MakeCamera("Cam", {0, 0, -10}, 5);
    Transform* holder = GameObject::Create("holder")->transform();
    SpriteRenderer* r = MakeSprite("s", sprite, {0, 0, 0});
    r->transform()->SetParent(holder);
    r->transform()->SetLocalPosition({1, 0, 0});
    // Drawn only so that anything kept from this frame would hold the old place.
    Draw();

    // Only the parent changes. The quarter turn takes the local (1, 0, 0) to (0, 1, 0), and the
    // move adds (0, 2, 0).
    holder->SetLocalPosition({0, 2, 0});
    holder->SetLocalRotation(90);
    const RenderFrame& frame = Draw();
    const DrawItem& item = frame.passes.at(0).items.at(0);
    EXPECT_EQ(item.world, holder->localToWorldMatrix() * Matrix4::TRS({1, 0, 0}, 0, {1, 1, 1}));
    // The sprite (one unit square about its centre) now sits at (0, 3).
    Vec2 centre;
    // The corners average to the centre, so the order of the vertices does not matter.
    for (uint32_t i = 0; i < item.vertexCount; ++i) {
        centre.x += frame.vertices[item.firstVertex + i].position.x / item.vertexCount;
        centre.y += frame.vertices[item.firstVertex + i].position.y / item.vertexCount;
    }
    EXPECT_NEAR(centre.x, 0, 1e-4);
    EXPECT_NEAR(centre.y, 3, 1e-4);
}

}  // namespace
