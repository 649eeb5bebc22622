// The animation renderer: mirroring with the shadow swap, movement by frame offsets, and a
// template instance shown instead of the drawing while a template animation plays.
#include <gmock/gmock.h>
#include "engine/core/Error.h"
#include "engine/core/Transform.h"
#include "game/animation/AnimationTemplateInstance.h"
#include "game/animation/SpriteAnimationRendererSimple.h"
#include "tests/game/animation/AnimationFixture.h"
#include "tests/game/animation/FigureFixture.h"

using animtest::Figure;
using animtest::Frame;
using animtest::Recorder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class RendererTest : public AnimationTest {
protected:
    void Tick(Figure& f) {
        runtime.StepFrame(1.0f / 60);
        f.controller->UpdateAnimation();
    }
};

TEST_F(RendererTest, MirroringSwapsTheShadowDrawingsAtOnce) {
    WriteAnim("pose", {Frame("f0")});
    MakeManager();
    for (bool flipShadow : {false, true}) {
        SCOPED_TRACE(flipShadow ? "flipShadow" : "plain shadow");
        Figure f = Figure::Make("Figure", false, flipShadow);
        f.controller->PlayImmediately("pose");
        const std::string normal = flipShadow ? "shadowm" : "shadow";
        const std::string other = flipShadow ? "shadow" : "shadowm";
        EXPECT_EQ(Figure::Shown(f.main), "f0");
        EXPECT_EQ(Figure::Shown(f.pin), "pin");
        EXPECT_EQ(Figure::Shown(f.shadow), normal);
        EXPECT_EQ(Figure::Shown(f.shadow2), other);
        f.renderer->SetIsFlipped(true);  // no frame passes
        EXPECT_EQ(f.body->transform()->localScale().x, -1);
        EXPECT_EQ(Figure::Shown(f.shadow), other);
        EXPECT_EQ(Figure::Shown(f.shadow2), normal);
        EXPECT_EQ(Figure::Shown(f.main), "f0");
    }
}

// Offset (40, −8) at 80 pixels per unit, applied when the playhead leaves the frame; an
// empty frame moves nothing whatever its offset.
TEST_F(RendererTest, LeavingAFrameMovesTheRootByItsOffsetMirroredInX) {
    WriteAnim("step", {Frame("f0", {40, -8}), Frame("", {400, 400}), Frame("f1")});
    MakeManager();
    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "unmirrored");
        Figure f = Figure::Make("Figure", mirrored);
        f.root->transform()->SetPosition({1, 2, 0});
        f.controller->AddToQueue("step");
        Tick(f);  // frame 0 shown: nothing moved yet
        rendertest::ExpectNear(f.position(), {1, 2, 0});
        Tick(f);  // left frame 0
        rendertest::ExpectNear(f.position(), {1 + (mirrored ? -0.5f : 0.5f), 1.9f, 0});
        EXPECT_EQ(Figure::Shown(f.main), "none");  // the empty frame blanks the drawing
        Tick(f);                                   // left the empty frame
        rendertest::ExpectNear(f.position(), {1 + (mirrored ? -0.5f : 0.5f), 1.9f, 0});
        EXPECT_EQ(Figure::Shown(f.main), "f1");
    }
}

TEST_F(RendererTest, AFlippingAnimationTurnsTheFigureAtItsEnd) {
    WriteAnim("turn", {Frame("f0"), Frame("f1")}, true);
    MakeManager();
    Figure f = Figure::Make("Figure");
    f.controller->AddToQueue("turn");
    Tick(f);
    Tick(f);
    EXPECT_FALSE(f.renderer->isFlipped());
    Tick(f);  // the end: mirrored, and the replay starts facing right
    EXPECT_TRUE(f.renderer->isFlipped());
    EXPECT_EQ(Figure::Shown(f.main), "f0");
    EXPECT_EQ(Figure::Shown(f.shadow), "shadowm");
}

class TemplateTest : public RendererTest {
protected:
    TemplateTest() {
        data.Write("templates/puppet.json", R"({"root": {"name": "Puppet",
            "components": [{"class": "AnimationTemplateInstance"}],
            "children": [{"name": "Limb", "components": [{"class": "SpriteRenderer"}]}]}})");
        data.Write("templates/bare.json", R"({"root": {"name": "Bare"}})");
        WriteAnim("puppet", {Frame("f0", {80, 0}), Frame("f1", {80, 0})}, false, "test",
                  "templates/puppet.json");
        WriteAnim("bare", {Frame("f0")}, false, "test", "templates/bare.json");
        WriteAnim("after", {Frame("a0"), Frame("a1")});
        MakeManager();
        fig = Figure::Make("Figure", /*flipped=*/true);
        rec.Attach(*fig.controller);
    }
    game::AnimationTemplateInstance* Instance() {
        return fig.renderer->activeTemplateInstance.get();
    }
    Figure fig;
    Recorder rec;
};

TEST_F(TemplateTest, AnInstanceReplacesTheDrawingHoldsThePlayheadAndGoesAtTheEnd) {
    std::vector<game::AnimationTemplateInstance*> made;
    fig.renderer->OnTemplateInstantiated.Add(
        [&](game::AnimationTemplateInstance* i) { made.push_back(i); });
    fig.root->transform()->SetPosition({3, 1, 0});
    fig.controller->AddToQueue("puppet");
    fig.controller->AddToQueue("after");
    Tick(fig);
    game::AnimationTemplateInstance* instance = Instance();
    engine::Ref<game::AnimationTemplateInstance> kept = instance;
    ASSERT_NE(instance, nullptr);
    EXPECT_THAT(made, ElementsAre(instance));
    // A sibling of the figure's drawing, where the drawing is, mirrored as the figure is.
    EXPECT_EQ(instance->transform()->parent(), fig.root->transform());
    rendertest::ExpectNear(instance->transform()->position(), {3, 1, 0});
    EXPECT_EQ(instance->transform()->localScale().x, -1);
    EXPECT_EQ(instance->spriteRenderersForBounds.size(), 1u);
    for (auto* part : {fig.main, fig.shadow, fig.shadow2, fig.pin})
        EXPECT_EQ(Figure::Shown(part), "none");
    // The playhead holds on frame 0 while the instance plays; the figure stays blank.
    for (int i = 0; i < 5; ++i) Tick(fig);
    EXPECT_EQ(fig.controller->currentFrameId, 0);
    rendertest::ExpectNear(fig.position(), {3, 1, 0});
    EXPECT_EQ(Figure::Shown(fig.main), "none");
    instance->Finish();
    EXPECT_TRUE(fig.controller->puppetFinished);
    rec.Take();
    Tick(fig);
    rendertest::ExpectNear(fig.position(), {2, 1, 0});  // mirrored: 80 px to the left
    EXPECT_EQ(Figure::Shown(fig.main), "none");         // still the instance's turn
    Tick(fig);  // the end: the instance goes, the next animation is drawn again
    EXPECT_THAT(rec.Take(), ElementsAre("move:f0", "frame:f1", "move:f1", "tend", "finished:puppet",
                                        "frame:a0"));
    EXPECT_EQ(Instance(), nullptr);
    EXPECT_EQ(Figure::Shown(fig.main), "a0");
    runtime.StepFrame(1.0f / 60);  // destruction takes effect at the end of the frame
    EXPECT_FALSE(kept);
    EXPECT_EQ(fig.root->transform()->Find("Puppet"), nullptr);
}

TEST_F(TemplateTest, HidingTheFigureRemovesTheInstanceAndShowingItMakesANewOne) {
    fig.controller->AddToQueue("puppet");
    Tick(fig);
    engine::Ref<game::AnimationTemplateInstance> first = Instance();
    ASSERT_TRUE(first);
    fig.root->SetActive(false);
    EXPECT_EQ(Instance(), nullptr);
    runtime.StepFrame(1.0f / 60);
    EXPECT_FALSE(first);
    fig.root->SetActive(true);
    ASSERT_NE(Instance(), nullptr);
    EXPECT_NE(Instance(), first.get());
    EXPECT_EQ(Figure::Shown(fig.main), "none");
}

// A looping template animation gets a new instance at every pass; switching straight to
// another template animation keeps the instance that runs, finished as it was.
TEST_F(TemplateTest, EachPassGetsAnInstanceAndASwitchBetweenTemplatesKeepsTheRunningOne) {
    WriteAnim("puppet2", {Frame("f2"), Frame("f3")}, false, "test", "templates/puppet.json");
    game::AnimationManager* m = MakeManager();
    ASSERT_EQ(game::AnimationManager::current(), m);
    Figure f = Figure::Make("Looper");
    f.controller->AddToQueue("puppet");
    Tick(f);
    engine::Ref<game::AnimationTemplateInstance> first = f.renderer->activeTemplateInstance;
    ASSERT_TRUE(first);
    first->Finish();
    Tick(f);
    Tick(f);  // the end of the pass: the replay starts with a fresh instance
    engine::Ref<game::AnimationTemplateInstance> second = f.renderer->activeTemplateInstance;
    ASSERT_TRUE(second);
    EXPECT_NE(second.get(), first.get());
    EXPECT_FALSE(f.controller->puppetFinished);
    EXPECT_EQ(f.controller->currentFrameId, 0);
    second->Finish();
    f.controller->PlayImmediately("puppet2");
    EXPECT_EQ(f.renderer->activeTemplateInstance.get(), second.get());
    EXPECT_TRUE(f.controller->puppetFinished);
    Tick(f);  // already finished: its frames run at once
    EXPECT_EQ(f.controller->currentFrameId, 1);
    runtime.StepFrame(1.0f / 60);
    EXPECT_FALSE(first);  // the first pass's instance is gone
}

TEST_F(TemplateTest, ATemplateWithoutItsComponentIsAnErrorNamingTheObject) {
    try {
        fig.controller->PlayImmediately("bare");
        FAIL() << "no error";
    } catch (const engine::Error& e) {
        EXPECT_STREQ(e.what(), "'Puppet' script not found on object 'Bare'");
    }
    EXPECT_EQ(Instance(), nullptr);
}

TEST_F(RendererTest, TheSimpleRendererOnlySwapsTheSprite) {
    WriteAnim("pose", {Frame("f0", {80, 0}), Frame("")});
    MakeManager();
    auto* go = engine::GameObject::Create("Prop");
    go->SetActive(false);
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    auto* c = go->AddComponent<game::SpriteAnimationControllerQueued>();
    go->AddComponent<game::SpriteAnimationRendererSimple>();
    go->SetActive(true);
    c->PlayImmediately("pose");
    EXPECT_EQ(Figure::Shown(sprite), "f0");
    runtime.StepFrame(1.0f / 60);
    c->UpdateAnimation();
    EXPECT_EQ(Figure::Shown(sprite), "none");
    rendertest::ExpectNear(go->transform()->position(), {0, 0, 0});
}

}  // namespace
