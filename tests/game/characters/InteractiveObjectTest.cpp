// Interactive objects: busy and the queue-end answers, facing, the travel still to come,
// sorting, screen rectangles, and the two ways an object removes itself.
#include <gmock/gmock.h>
#include "engine/core/Runtime.h"
#include "game/characters/InteractiveObjectState.h"
#include "tests/game/characters/CharacterFixture.h"

using game::Direction;
using rendertest::ExpectNear;

namespace {

TEST_F(CharacterTest, BusyOnlyWhileSomethingWaitsInTheQueue) {
    Person p = MakePerson("P");
    p->QueueAction("stand");
    Tick();
    // The last animation replays for ever, but nothing waits behind it.
    EXPECT_EQ(p->currentAction(), "stand");
    EXPECT_FALSE(p->IsBusy());
    p->QueueAction("walk");
    EXPECT_TRUE(p->IsBusy());
    Tick();  // stand's second frame
    EXPECT_TRUE(p->IsBusy());
    Tick();  // walk becomes current
    EXPECT_EQ(p->currentAction(), "walk");
    EXPECT_FALSE(p->IsBusy());
}

TEST_F(CharacterTest, QueueEndActionIsTheLastQueuedThenTheCurrentThenNothing) {
    Person p = MakePerson("P");
    EXPECT_EQ(p->queueEndAction(), "");
    EXPECT_EQ(p->currentAction(), "");
    p->StartActionImmediately("stand");
    EXPECT_EQ(p->queueEndAction(), "stand");
    p->QueueAction("walk");
    p->QueueAction("turn");
    EXPECT_EQ(p->queueEndAction(), "turn");
    p->ClearQueue();
    EXPECT_EQ(p->queueEndAction(), "stand");
}

TEST_F(CharacterTest, QueueEndLookDirCountsTheTurnsStillToCome) {
    struct Case {
        bool flipped;
        std::vector<std::string> queued;  // after "turn" is current
        Direction expected;
    };
    const Case cases[] = {
        {false, {}, Direction::Right},
        {false, {"turn"}, Direction::Left},
        {false, {"walk", "turn", "walk"}, Direction::Left},
        {true, {}, Direction::Left},
        {true, {"walk"}, Direction::Left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "flipped " << c.flipped << ", " << c.queued.size() << " queued");
        Person p = MakePerson("P", 0, c.flipped);
        p->StartActionImmediately("turn");
        for (const std::string& name : c.queued) p->QueueAction(name);
        EXPECT_EQ(p->queueEndLookDir(), c.expected);
        engine::DestroyImmediate(p.figure.root);
    }
}

TEST_F(CharacterTest, ThePredictedEndAcrossATurnIsWhereTheFigureStandsAndFaces) {
    for (bool flipped : {false, true}) {
        SCOPED_TRACE(flipped ? "facing right" : "facing left");
        Person p = MakePerson("P", 1, flipped);
        p->QueueAction("walk");
        p->QueueAction("turn");
        p->QueueAction("walk");
        p->QueueAction("stand");
        Tick();  // walk shows its first frame: the whole of it is still to come
        const engine::Vec3 predicted = p.figure.position() + p->GetQueuedAnimWorldOffset();
        const Direction endDir = p->queueEndLookDir();
        EXPECT_EQ(endDir, flipped ? Direction::Left : Direction::Right);
        for (int i = 0; i < 12 && p->currentAction() != "stand"; ++i) Tick();
        ASSERT_EQ(p->currentAction(), "stand");
        ExpectNear(p.figure.position(), predicted);
        EXPECT_EQ(p->lookDir(), endDir);
        engine::DestroyImmediate(p.figure.root);
    }
}

TEST_F(CharacterTest, TheTravelOfNamedAnimationsIgnoresTurnsAndMirrorsX) {
    Person left = MakePerson("L");
    Person right = MakePerson("R", 0, true);
    // walk: 48 pixels left and 4 up; turn: 16 pixels right, not turned around in between.
    ExpectNear(left->GetAnimWorldOffset({"walk", "turn", "walk"}), {-80.0f / 80, 8.0f / 80, 0});
    ExpectNear(right->GetAnimWorldOffset({"walk", "turn", "walk"}), {80.0f / 80, 8.0f / 80, 0});
    ExpectNear(left->GetAnimWorldOffset({"no-such-animation"}), {0, 0, 0});
    ExpectNear(left->GetQueuedAnimWorldOffset(), {0, 0, 0});
}

TEST_F(CharacterTest, LookDirWrittenMirrorsOnlyForRight) {
    struct Case {
        Direction written;
        bool flipped;
        Direction back;
        float vectorX;
    };
    Person p = MakePerson("P", 0, true);
    for (const Case& c : {Case{Direction::Right, true, Direction::Left, 1},
                          Case{Direction::None, false, Direction::Right, -1},
                          Case{Direction::Right, true, Direction::Left, 1},
                          Case{Direction::Left, false, Direction::Right, -1}}) {
        SCOPED_TRACE(static_cast<int>(c.written));
        p->SetLookDir(c.written);
        EXPECT_EQ(p->isFlipped(), c.flipped);
        EXPECT_EQ(p->lookDir(), c.flipped ? Direction::Right : Direction::Left);
        EXPECT_EQ(p->backDir(), c.back);
        EXPECT_EQ(p->lookDirVector().x, c.vectorX);
    }
}

TEST_F(CharacterTest, SortingOrderIsReadFromTheFirstRendererAndWrittenToTheActiveOnes) {
    Person p = MakePerson("P");
    p.figure.shadow2->gameObject()->SetActive(false);
    p->SetSortingOrder(-3);
    EXPECT_EQ(p->sortingOrder(), -3);
    EXPECT_EQ(p.figure.main->sortingOrder, -3);
    EXPECT_EQ(p.figure.pin->sortingOrder, -3);
    EXPECT_EQ(p.figure.shadow2->sortingOrder, 0);  // inactive: left alone
    p.figure.body->SetActive(false);
    // The first renderer of the hierarchy counts even while inactive.
    p.figure.main->sortingOrder = 5;
    EXPECT_EQ(p->sortingOrder(), 5);
}

TEST_F(CharacterTest, ScreenRectAndVisibilityFollowTheDrawingAndItsShadow) {
    Person p = MakePerson("P");
    p->StartActionImmediately("stand");
    // 100 pixels per unit, origin at the centre; a 16 x 24 drawing centred on its pivot.
    const engine::Rect r = p->screenRect();
    EXPECT_NEAR(r.x, 390, 0.01);
    EXPECT_NEAR(r.y, 285, 0.01);
    EXPECT_NEAR(r.width, 20, 0.01);
    EXPECT_NEAR(r.height, 30, 0.01);
    EXPECT_TRUE(p->isVisible());
    // Far off the screen the figure is not visible; nor when only its shadow is away.
    p.figure.root->transform()->SetPosition({20, 0, 0});
    EXPECT_FALSE(p->isVisible());
    p.figure.root->transform()->SetPosition({0, 0, 0});
    p.figure.shadow->transform()->SetPosition({0, 20, 0});
    EXPECT_FALSE(p->isVisible());
}

TEST_F(CharacterTest, DestroyWhenInvisibleGoesOnTheFirstTickOffTheScreen) {
    Person p = MakePerson("P");
    p->destroyWhenInvisible = true;
    engine::Ref<engine::GameObject> root = p.figure.root;
    p->QueueAction("stand");
    Tick();
    Tick();
    EXPECT_TRUE(root.get());
    root->transform()->SetPosition({30, 0, 0});
    Tick();
    runtime.StepFrame(1.0f / 60);  // the destruction takes effect at the end of the frame
    EXPECT_FALSE(root.get());
}

TEST_F(CharacterTest, DestroyAfterQueueEndWaitsForTheAnimationThatEndsWithNothingQueued) {
    Person p = MakePerson("P");
    p->destroyAfterQueueEnd = true;
    engine::Ref<engine::GameObject> root = p.figure.root;
    p->QueueAction("turn");
    p->QueueAction("stand");
    // turn (2 frames) ends with stand queued behind it: the figure stays.
    for (int i = 0; i < 3; ++i) Tick();
    runtime.StepFrame(1.0f / 60);
    ASSERT_TRUE(root.get());
    EXPECT_EQ(p->currentAction(), "stand");
    Tick();  // stand's second frame
    Tick();  // stand ends with an empty queue
    runtime.StepFrame(1.0f / 60);
    EXPECT_FALSE(root.get());
}

TEST_F(CharacterTest, ADeactivatedObjectIsNotSteppedAndResumesWhereItStopped) {
    Person p = MakePerson("P");
    p->QueueAction("walk");
    Tick();
    Tick();
    EXPECT_EQ(p.figure.controller->currentFrameId, 1);
    p.figure.root->SetActive(false);
    Tick();
    Tick();
    p.figure.root->SetActive(true);
    EXPECT_EQ(p.figure.controller->currentFrameId, 1);
    Tick();
    EXPECT_EQ(p.figure.controller->currentFrameId, 2);
}

// A state that records what it hears while it is current.
class ListeningState : public game::InteractiveObjectState<game::Character> {
    ENGINE_CLASS(ListeningState, game::InteractiveObjectState<game::Character>)
public:
    std::vector<std::string> heard;
    void OnAnimationFinished(const std::string& anim) override { heard.push_back("end:" + anim); }

protected:
    void OnAnimationEvent(const std::string& e) override { heard.push_back("event:" + e); }
    void OnFrameTick() override { heard.push_back("tick"); }
};

TEST_F(CharacterTest, AStateHearsItsObjectsAnimationsOnlyWhileCurrent) {
    Person p = MakePerson("P");
    auto* fsm = p.figure.root->AddComponent<game::ObjectFSM>();
    auto* state = fsm->SetStateByType<ListeningState>();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->target(), p.character);
    p->QueueAction("gender");
    for (int i = 0; i < 3; ++i) Tick();
    Tick();  // gender ends, replays: "female" again
    EXPECT_THAT(state->heard, testing::ElementsAre("event:female", "tick", "tick", "event:male",
                                                   "tick", "end:gender", "event:female", "tick"));
    fsm->ClearState();
    state->heard.clear();
    Tick();
    EXPECT_TRUE(state->heard.empty());
}

}  // namespace
