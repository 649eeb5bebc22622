// The flip-book: its pages in time, looping or clamped, on a sprite renderer or an image.
#include <gtest/gtest.h>
#include <memory>
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "game/animation/SimpleSpriteAnimationPlayer.h"
#include "support/EngineTest.h"

using game::SimpleSpriteAnimationPlayer;

namespace {

class FlipBookTest : public EngineTest {
protected:
    // Four distinct pages; sprites are told apart by identity only.
    FlipBookTest() {
        for (int i = 0; i < 4; ++i)
            pages.push_back(engine::Sprite::FromTexture(engine::Texture::White(), 100));
    }
    SimpleSpriteAnimationPlayer* Book(SimpleSpriteAnimationPlayer::Mode mode,
                                      bool onImage = false) {
        engine::GameObject* go = engine::GameObject::Create("Book");
        if (onImage)
            go->AddComponent<engine::ui::Image>();
        else
            go->AddComponent<engine::SpriteRenderer>();
        auto* p = go->AddComponent<SimpleSpriteAnimationPlayer>();
        p->sprites = pages;
        p->fps = 10;
        p->mode = mode;
        return p;
    }
    int Shown(SimpleSpriteAnimationPlayer* p) {
        engine::SpriteRef s = p->currentSprite();
        for (size_t i = 0; i < pages.size(); ++i)
            if (pages[i] == s) return static_cast<int>(i);
        return -1;
    }
    std::vector<engine::SpriteRef> pages;
};

TEST_F(FlipBookTest, LoopingPagesFollowGameTimeAndComeRound) {
    auto* p = Book(SimpleSpriteAnimationPlayer::Mode::Loop);
    runtime.StepFrame(0.05f);  // Start shows page 0
    EXPECT_EQ(Shown(p), 0);
    runtime.StepFrame(0.11f);  // 0.16 s: more than a page's time since the start
    EXPECT_EQ(Shown(p), 1);
    runtime.StepFrame(0.25f);  // 0.41 s: a slow frame catches up two pages
    EXPECT_EQ(Shown(p), 3);
    runtime.StepFrame(0.05f);  // 0.46 s: after page 3 comes page 0
    EXPECT_EQ(Shown(p), 0);
    EXPECT_EQ(p->currentFrame, 4);
}

TEST_F(FlipBookTest, ClampedPagesStopOnTheLastEvenWithinOneCatchUp) {
    auto* p = Book(SimpleSpriteAnimationPlayer::Mode::OnceAndClamp);
    runtime.StepFrame(0.05f);
    runtime.StepFrame(0.45f);  // four pages due at once; the catch-up stops on page 3
    EXPECT_EQ(Shown(p), 3);
    runtime.StepFrames(10, 0.1f);
    EXPECT_EQ(Shown(p), 3);
    EXPECT_EQ(p->currentFrame, 3);
}

TEST_F(FlipBookTest, AnImageFlipsTooAndAPausedBookStaysUntilPlayed) {
    auto* p = Book(SimpleSpriteAnimationPlayer::Mode::Loop, true);
    p->playAtStart = false;
    runtime.StepFrames(3, 0.2f);
    EXPECT_FALSE(p->isPlaying);
    EXPECT_EQ(Shown(p), -1) << "nothing shown before Play";
    p->Play();
    EXPECT_EQ(Shown(p), 0);
    runtime.StepFrame(0.11f);
    EXPECT_EQ(Shown(p), 1);
}

}  // namespace
