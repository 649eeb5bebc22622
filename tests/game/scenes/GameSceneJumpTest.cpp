// The jump to a level: every sub-scene with a settle time runs for it at time scale 10 first,
// in list order, and only the final entry of the target counts.
#include <gmock/gmock.h>
#include "SceneTestSupport.h"
#include "engine/core/Error.h"
#include "game/core/StoryEvents.h"

using game::GameScene;
using game::Progress;
using ::testing::ElementsAre;

namespace {

// Builds a story of four levels and keeps two traces of a jump: the journal gets a note at each
// sub-scene entry with the time scale and settling flag of that moment, and reported gets what the
// story event announces. The tests give some levels a physicsRelaxTime, call SetScene, step frames
// and compare the traces with the static state left behind. A jump with something to settle needs
// frames to finish; without, it ends inside the call.
class GameSceneJumpTest : public scenetest::SceneTest {
protected:
    GameSceneJumpTest() {
        MakeStory({"L0", "L1", "L2", "L3"});
        for (auto* s : scenes) {
            std::string n = s->gameObject()->name;
            // The name is captured by value because n ends with each turn of the loop, while the
            // listener runs later. An entry during settling reads "L2 at x10 settling", a normal
            // one "L2 at x1".
            s->onEnter.AddListener([this, n] {
                Note(n + " at x" + std::to_string(static_cast<int>(engine::Time::timeScale())) +
                     (GameScene::isRelaxingPhysics() ? " settling" : ""));
            });
        }
        entered =
            game::StoryEvents::OnSubSceneEntered().Add([this](const std::string& name, int level) {
                reported.push_back(name + ":" + std::to_string(level));
            });
    }
    // The event is static and its handler holds this fixture, so it is removed before the fixture
    // goes.
    ~GameSceneJumpTest() override { game::StoryEvents::OnSubSceneEntered().Remove(entered); }

    // Frames until the callback has run, at most `limit`.
    int StepUntil(const bool& done, int limit = 300) {
        // The flag comes by reference, so the loop sees the callback change it. A result equal to
        // limit may mean the callback never ran.
        int frames = 0;
        while (!done && frames < limit) {
            runtime.StepFrame();
            ++frames;
        }
        return frames;
    }

    engine::EventId entered = 0;
    std::vector<std::string> reported;
};

TEST_F(GameSceneJumpTest,
       AJumpToLevelZeroSettlesEverySubSceneWithATimeFirstAndCountsOnlyTheTarget) {
    scenes[0]->physicsRelaxTime = 1;
    scenes[2]->physicsRelaxTime = 0.5f;
    scenes[3]->physicsRelaxTime = 2;
    GameScene::lastSceneDirection = game::Direction::Left;
    bool done = false;

    GameScene::SetScene(0, [&] {
        Note("callback");
        done = true;
    });
    EXPECT_EQ(Current(), "L0");
    EXPECT_TRUE(GameScene::isRelaxingPhysics());
    EXPECT_EQ(GameScene::lastSceneDirection, game::Direction::None);
    double start = engine::Time::realtimeSinceStartup();
    StepUntil(done);

    ASSERT_TRUE(done);
    // L1 has no settle time and is missing from the list; L0 has one and is also the target, so it
    // is entered twice, first at scale 10 and last at 1.
    EXPECT_THAT(journal,
                ElementsAre("L0 enter (input on)", "L0 at x10 settling", "L2 enter (input on)",
                            "L2 at x10 settling", "L3 enter (input on)", "L3 at x10 settling",
                            "L0 enter (input on)", "L0 at x1", "callback"));
    // 3.5 s of game time at ten times the speed.
    EXPECT_NEAR(engine::Time::realtimeSinceStartup() - start, 0.35, 2.0 / 60);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(GameScene::isRelaxingPhysics());
    EXPECT_EQ(GameScene::lastEnteredScene, 0);
    EXPECT_EQ(Progress::levelProgress(), 0) << "the visit of L3 must not count";
    EXPECT_THAT(AnalyticsLines(), ::testing::IsEmpty());
    EXPECT_THAT(reported, ElementsAre("L0:0"));
    EXPECT_TRUE(scenes[3]->initialized) << "settling ran its first entry";
}

TEST_F(GameSceneJumpTest, WithNothingToSettleTheJumpHappensInsideTheCall) {
    bool done = false;
    GameScene::SetScene(2, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(Current(), "L2");
    EXPECT_EQ(GameScene::lastEnteredScene, 2);
    EXPECT_EQ(Progress::levelProgress(), 2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

// The level menu's jump while a delayed ending waits: the wait goes with its sub-scene and
// the jump gives input back, with or without sub-scenes to settle first.
TEST_F(GameSceneJumpTest, AJumpWhileADelayedEndingWaitsLeavesInputOn) {
    // With 0 the jump ends inside the call; with 0.5 L3 is settled first, so the waiting ending is
    // dropped on both paths.
    for (float settle : {0.0f, 0.5f}) {
        scenes[3]->physicsRelaxTime = settle;
        game::SceneEnd ending;
        ending.name = "slow";
        ending.toState = scenes[1];
        ending.delay = 1;
        scenes[0]->endings = {ending};
        fsm->SetState(scenes[0]);
        scenes[0]->End("slow");
        ASSERT_FALSE(input->inputEnabled) << "settle " << settle;

        bool done = false;
        GameScene::SetScene(2, [&] { done = true; });
        StepUntil(done);
        ASSERT_TRUE(done);
        EXPECT_TRUE(input->inputEnabled) << "settle " << settle;
        // Longer than the ending's delay of 1 s, so an ending still waiting would have switched to
        // L1 by now.
        runtime.StepSeconds(1.5f);
        EXPECT_EQ(Current(), "L2") << "the dropped ending never switches";
        EXPECT_TRUE(input->inputEnabled) << "settle " << settle;
    }
}

TEST_F(GameSceneJumpTest, ANewJumpReplacesOneUnderWay) {
    scenes[1]->physicsRelaxTime = 1;
    bool first = false, second = false;
    GameScene::SetScene(3, [&] { first = true; });
    // The settle time of 1 s takes 0.1 s at scale 10, about six frames at 60 a second, so after
    // two frames the first jump is still settling L1.
    runtime.StepFrames(2);
    GameScene::SetScene(0, [&] { second = true; });
    StepUntil(second);
    runtime.StepFrames(20);
    EXPECT_TRUE(second);
    EXPECT_FALSE(first);
    EXPECT_EQ(Current(), "L0");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(GameSceneJumpTest, AJumpEndedByItsObjectsDeactivationDoesNotLeaveTheGameSettling) {
    scenes[1]->physicsRelaxTime = 1;
    bool done = false;
    GameScene::SetScene(0, [&] { done = true; });
    runtime.StepFrames(2);
    story->SetActive(false);  // the story scene goes away mid-jump
    // Checked before another frame is stepped: the deactivation itself must put the flag and the
    // time scale back, as the jump will not run on to do it.
    EXPECT_FALSE(GameScene::isRelaxingPhysics());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    runtime.StepFrames(20);
    EXPECT_FALSE(done);
}

struct JumpErrorCase {
    const char* name;
    int id;
    bool withGameScene;
    const char* message;
};
void PrintTo(const JumpErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class GameSceneJumpErrorTest : public GameSceneJumpTest,
                               public ::testing::WithParamInterface<JumpErrorCase> {};

TEST_P(GameSceneJumpErrorTest, AJumpToALevelThatDoesNotExistFailsBeforeAnythingChanges) {
    // Starts on L1, which no case asks for, so an unchanged Current shows that nothing moved; its
    // own entry is then cleared from the journal.
    fsm->SetState(scenes[1]);
    journal.clear();
    if (!GetParam().withGameScene) engine::DestroyImmediate(gameScene);
    try {
        GameScene::SetScene(GetParam().id);
        FAIL() << "no error";
    } catch (const engine::Error& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr(GetParam().message));
    }
    EXPECT_EQ(Current(), "L1");
    EXPECT_THAT(journal, ::testing::IsEmpty());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(GameScene::isRelaxingPhysics());
}

// The story has levels 0 to 3, so -1 and 4 lie just outside either end. The last case asks for the
// valid level 0, so that the absent GameScene is the sole cause of the error.
INSTANTIATE_TEST_SUITE_P(Errors, GameSceneJumpErrorTest,
                         ::testing::Values(
                             JumpErrorCase{
                                 "Negative", -1, true,
                                 "SetScene(-1) asks for a level that loadableScenes (4 entries)"},
                             JumpErrorCase{"PastTheEnd", 4, true, "SetScene(4) asks for a level"},
                             JumpErrorCase{"NoGameScene", 0, false, "no GameScene is loaded"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameSceneJumpTest, ExitGameForgetsTheLevelPlayed) {
    GameScene::SetScene(2);
    gameScene->ExitGame();
    // After the exit -1 stands for no level, while the progress of 2 stays.
    EXPECT_EQ(GameScene::lastEnteredScene, -1);
    EXPECT_EQ(Progress::levelProgress(), 2);
}

}  // namespace
