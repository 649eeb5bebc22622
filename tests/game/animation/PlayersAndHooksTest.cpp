// The animation player's own clock and looping, the designer hooks on animation events and
// ends, the sorting layer setter and the mask transform.
#include <gmock/gmock.h>
#include "engine/core/Error.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Transform.h"
#include "game/animation/OnAnimationEvent.h"
#include "game/animation/OnAnimationFinished.h"
#include "game/animation/SetSortingOrder.h"
#include "game/animation/SpriteAnimationPlayer.h"
#include "game/animation/SpriteMask.h"
#include "tests/game/animation/AnimationFixture.h"
#include "tests/game/animation/FigureFixture.h"

using animtest::Frame;
using animtest::Recorder;

namespace {

// Steps whole engine frames of chosen length and compares what the components report or change.
// The constructor writes two animations, and MakePlayer puts a player beside a base controller,
// leaving that controller and its recorder in fields the tests read. Notifications pile up in rec,
// and Take returns those since the last Take, so a test drains it before the step it examines. The
// player steps every 1/30 s, so frame lengths are chosen around 0.0333 s. The last two tests need
// no player and use AnimationTest directly.
class PlayerTest : public AnimationTest {
protected:
    // Both files must exist before MakeManager, which reads the folder; an animation written later
    // needs a new manager to be found by name.
    PlayerTest() {
        WriteAnim("long", {Frame("f0"), Frame("f1"), Frame("f2"), Frame("f3"), Frame("a0")});
        WriteAnim("hello", {Frame("f0", {}, {"hello"}), Frame("f1")});
        MakeManager();
    }
    // Built inactive so that the start animation, the loop flag and the recorder are in place
    // before activation. Call it once per test: a second call repoints controller and mixes both
    // controllers in one log.
    game::SpriteAnimationPlayer* MakePlayer(const std::string& start, bool loop) {
        auto* go = engine::GameObject::Create("Walker");
        go->SetActive(false);
        controller = go->AddComponent<game::SpriteAnimationControllerBase>();
        auto* p = go->AddComponent<game::SpriteAnimationPlayer>();
        if (!start.empty()) p->startAnim.asset = Load(start);
        p->loop = loop;
        rec.Attach(*controller);
        go->SetActive(true);
        return p;
    }
    game::SpriteAnimationControllerBase* controller = nullptr;
    Recorder rec;
};

TEST_F(PlayerTest, FrameZeroAtOnceThenSeveralStepsAfterASlowFrame) {
    game::SpriteAnimationPlayer* p = MakePlayer("long", false);
    runtime.StepFrame(0.01f);  // Start plays: frame 0 is shown at once
    EXPECT_THAT(rec.Take(), ::testing::ElementsAre("frame:f0"));
    runtime.StepFrame(0.03f);  // not yet more than 1/30 s
    EXPECT_EQ(controller->currentFrameId, 0);
    runtime.StepFrame(0.08f);  // 0.11 s after the play: three steps in this frame
    EXPECT_EQ(controller->currentFrameId, 3);
    EXPECT_TRUE(p->IsPlaying());
    // Now 0.21 s after the play: the fourth step (0.133 s) shows the last frame and the fifth
    // (0.167 s) ends the animation.
    runtime.StepFrame(0.1f);  // the base controller ends and goes idle
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_EQ(controller->currentAnimName, "");
    int finished = 0;
    // A sixth step would fall due at 0.2 s, inside the same slow frame, yet the end may be
    // reported just once.
    for (const std::string& e : rec.Take()) finished += e == "finished:long";
    EXPECT_EQ(finished, 1);
}

TEST_F(PlayerTest, ALoopingPlayerRestartsInTheEndingStepAndShowsFrameZeroTwice) {
    MakePlayer("hello", true);
    runtime.StepFrame(0.01f);
    // Drops the first play's own report, so the next list begins with the step.
    rec.Take();
    // Just over 1/30 s, so one step is due; 0.067 s would give two and merge both lists.
    runtime.StepFrame(0.034f);  // to frame 1
    EXPECT_THAT(rec.Take(), ::testing::ElementsAre("move:f0", "frame:f1"));
    runtime.StepFrame(0.034f);  // the end: Play reports frame 0, then the step's own report
    EXPECT_THAT(rec.Take(), ::testing::ElementsAre("move:f1", "finished:hello", "frame:f0",
                                                   "event:hello", "frame:f0", "event:hello"));
}

TEST_F(PlayerTest, PlayWithoutAStartAnimationIsAnError) {
    game::SpriteAnimationPlayer* p = MakePlayer("", false);
    try {
        p->Play();
        FAIL();
    } catch (const engine::Error& e) {
        EXPECT_STREQ(e.what(), "start animation not set");
    }
    p->Play("long");
    p->Pause();
    // Time for fifteen steps, far past the five frames. It is also the player's first engine
    // frame, so start-up must not undo the pause.
    runtime.StepFrame(0.5f);
    EXPECT_EQ(controller->currentFrameId, 0);  // paused: no steps
    EXPECT_FALSE(p->IsPlaying());
}

TEST_F(PlayerTest, HooksFireOnTheirExactNameAndOnceWhenAsked) {
    game::SpriteAnimationPlayer* p = MakePlayer("", true);
    auto* go = engine::GameObject::Create("Hooks");
    struct Hook {
        const char* name;
        bool once;
        int fired = 0;
    };
    // The listeners keep references to these elements, so neither vector may grow once the loops
    // have run.
    std::vector<Hook> events = {{"hello", true}, {"hello", false}, {"Hello", false}, {"", false}};
    std::vector<Hook> ends = {{"hello", true}, {"hello", false}, {"", false}};
    for (Hook& h : events) {
        auto* e = go->AddComponent<game::OnAnimationEvent>();
        e->eventName = h.name;
        e->controller = controller;
        e->disableAfterEvent = h.once;
        e->onEvent.AddListener([&h] { ++h.fired; });
    }
    for (Hook& h : ends) {
        auto* e = go->AddComponent<game::OnAnimationFinished>();
        e->animationName = h.name;
        e->controller = controller;
        e->disableAfterEvent = h.once;
        e->onEvent.AddListener([&h] { ++h.fired; });
    }
    auto* disabled = go->AddComponent<game::OnAnimationEvent>();
    disabled->eventName = "hello";
    disabled->controller = controller;
    int disabledFired = 0;
    disabled->onEvent.AddListener([&] { ++disabledFired; });
    disabled->SetEnabled(false);
    // Must come before Play, which reports frame 0 itself; hooks subscribed later would count 4
    // instead of 5.
    runtime.StepFrame(0.01f);  // the hooks subscribe
    p->Play("hello");
    for (int i = 0; i < 4; ++i) runtime.StepFrame(0.034f);  // two passes
    EXPECT_EQ(events[0].fired, 1);
    // One report from the first Play, then two at the end of each pass: 1 + 2 + 2 = 5.
    EXPECT_EQ(events[1].fired, 5);  // frame 0 reported by each Play and each step
    EXPECT_EQ(events[2].fired, 0);
    EXPECT_EQ(events[3].fired, 0);
    EXPECT_EQ(ends[0].fired, 1);
    EXPECT_EQ(ends[1].fired, 2);
    EXPECT_EQ(ends[2].fired, 0);
    EXPECT_EQ(disabledFired, 0);
}

TEST_F(AnimationTest, SetSortingOrderPutsTheRendererOnItsLayer) {
    auto* go = engine::GameObject::Create("Sprite");
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    // The layer is applied in the first frame, not on adding, so the name can still be set here.
    go->AddComponent<game::SetSortingOrder>()->layerName = "Characters";
    EXPECT_EQ(r->sortingLayerName, "Default");
    runtime.StepFrame();
    EXPECT_EQ(r->sortingLayerName, "Characters");
}

TEST_F(AnimationTest, TheMaskHandsItsInverseTransformToEveryTargetKeepingTheirOwnParameters) {
    auto* target = engine::GameObject::Create("Masked")->AddComponent<engine::SpriteRenderer>();
    engine::MaterialPropertyBlock own;
    // Tells merging from replacing: a mask that wrote a fresh block would lose this value.
    own.SetFloat("_Alpha", 0.5f);
    target->SetPropertyBlock(own);
    auto* maskObject = engine::GameObject::Create("Mask");
    maskObject->transform()->SetPosition({2, 1, 0});
    maskObject->transform()->SetRotation(90);
    // Unequal scale with a quarter turn exposes a wrong order: undoing the scale before the
    // rotation would give (2, 0.5), not (1, 1).
    maskObject->transform()->SetLocalScale({4, 2, 1});
    auto* mask = maskObject->AddComponent<game::SpriteMask>();
    // The null entry must be passed over without failing the frame.
    mask->targetRenderers = {target, nullptr};
    runtime.StepFrame();
    engine::MaterialPropertyBlock block;
    target->GetPropertyBlock(block);
    EXPECT_EQ(block.GetFloat("_Alpha"), 0.5f);
    engine::Matrix4 inverse = block.GetMatrix("_MaskTransformInverse");
    // The mask's corner (1, 1) in its own space is the world point it maps back there.
    engine::Vec3 corner = maskObject->transform()->TransformPoint({1, 1, 0});
    rendertest::ExpectNear(inverse.MultiplyPoint(corner), {1, 1, 0});
}

}  // namespace
