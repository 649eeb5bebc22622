// The spine together, headless: a scene file brings in the game template (Game, input
// manager, frame clock); its story machine switches states on scripted taps inside screen
// rectangles, by object name and, through a designer event, by class name; one state makes
// sparks from a pool and gives them back when it is left.
#include <gmock/gmock.h>
#include <vector>
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Rect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/DataPaths.h"
#include "engine/data/DesignerEvent.h"
#include "engine/data/FieldTraits.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "game/core/FrameTickManager.h"
#include "game/core/Game.h"
#include "game/core/ObjectFSM.h"
#include "game/input/InputManager.h"
#include "game/util/IPoolReturnHandler.h"
#include "game/util/ObjectInstantiator.h"
#include "support/EngineTest.h"

using namespace engine;
using game::FrameTickManager;
using game::Game;
using game::ObjectFSM;
using game::ObjectFSMState;

namespace {

// A tap inside `area` switches the machine to the state whose object is `next`.
class TapToSwitchState : public ObjectFSMState {
    ENGINE_CLASS(TapToSwitchState, ObjectFSMState)
public:
    Rect area{0, 0, 1024, 768};
    std::string next = "Play";
    static void Reflect(Reflector<TapToSwitchState>& r) {
        r.Field("area", &TapToSwitchState::area).Field("next", &TapToSwitchState::next);
    }
    void Update() override {
        if (Game::input()->ContainsClick(area, true)) fsm->SetStateByName(next);
    }
};

// Made on demand by its class name; a tap anywhere goes back to play.
class SpineTestPauseState : public TapToSwitchState {
    ENGINE_CLASS(SpineTestPauseState, TapToSwitchState)
};

// Remembers its uses until it goes back into the pool.
class Spark : public Component, public game::IPoolReturnHandler {
    ENGINE_CLASS(Spark, Component)
public:
    int shown = 0;
    void OnEnable() override { ++shown; }
    void ResetForPooling() override { shown = 0; }
};

// Taps in `sparkArea` make sparks from `sparks`; a tap in `pauseArea` raises onPause.
class SparkState : public ObjectFSMState {
    ENGINE_CLASS(SparkState, ObjectFSMState)
public:
    Rect sparkArea;
    Rect pauseArea;
    Ref<game::ObjectInstantiator> sparks;
    DesignerEvent<> onPause;
    std::vector<Ref<GameObject>> made;

    static void Reflect(Reflector<SparkState>& r) {
        r.Field("sparkArea", &SparkState::sparkArea)
            .Field("pauseArea", &SparkState::pauseArea)
            .Field("sparks", &SparkState::sparks)
            .Field("onPause", &SparkState::onPause);
    }
    void Update() override {
        game::InputManager* input = Game::input();
        if (input->ContainsClick(pauseArea, true)) {
            onPause.Invoke();
            return;
        }
        game::TouchReferencePtr touch;
        if (input->ContainsTouchDown(sparkArea, false, touch))
            made.emplace_back(sparks->Create(nullptr, Vec3(touch->position / 100.0f), 0));
    }
    void OnExitState() override {
        for (auto& s : made) sparks->Destroy(s);
        made.clear();
        ObjectFSMState::OnExitState();
    }
};

// Counts the on-creation work of every instance, by its object's name.
class WakeCountingState : public ObjectFSMState {
    ENGINE_CLASS(WakeCountingState, ObjectFSMState)
public:
    static inline std::vector<std::string> awoken;
    void Awake() override {
        ObjectFSMState::Awake();
        awoken.push_back(gameObject()->name);
    }
};

}  // namespace

ENGINE_REGISTER(WakeCountingState)
ENGINE_REGISTER(TapToSwitchState)
ENGINE_REGISTER(SpineTestPauseState)
ENGINE_REGISTER(Spark)
ENGINE_REGISTER(SparkState)

namespace {

constexpr const char* kScene = R"({"objects": [
  {"name": "Boot", "components": [
    {"class": "EnsureGameInstance", "fields": {"gameTemplate": "templates/game.json"}}]},
  {"id": 1, "name": "Sparks",
   "components": [
     {"id": 2, "class": "ObjectInstantiator", "fields": {"template": {"ref": 3}, "startPoolSize": 1}}],
   "children": [
     {"id": 3, "name": "Spark", "active": false, "components": [{"class": "Spark"}]}]},
  {"id": 10, "name": "Story",
   "components": [
     {"id": 11, "class": "ObjectFSM", "fields": {"startState": {"ref": 12}}}],
   "children": [
     {"name": "Title", "components": [
       {"id": 12, "class": "TapToSwitchState", "fields": {"area": [0, 0, 200, 100], "next": "Play"}}]},
     {"name": "Play", "components": [
       {"class": "SparkState", "fields": {
         "sparkArea": [0, 0, 200, 100],
         "pauseArea": [900, 0, 124, 100],
         "sparks": {"ref": 2},
         "onPause": [{"target": {"ref": 11}, "method": "SetStateByType", "arg": "SpineTestPauseState"}]}}]}]}
]})";

class SpineIntegrationTest : public EngineTest {
protected:
    SpineIntegrationTest() {
        // The scene is the test's own; the game template is the real one.
        DataPaths::SetRoots({dir.path(), LE_BUILD_DATA_DIR, LE_SOURCE_DATA_DIR});
        ProjectSettings::Reload();
        FrameTickManager::ResetToDefaults();
        FrameTickManager::OnFrameTick().Add([this] { ++ticks; });
        dir.Write("scenes/spine-test.json", kScene);
        // The real game template, but without its GUI: the start screen would load the
        // real story scene beside this test's own.
        dir.Write("templates/gui.json", R"({"root": {"name": "GUI"}})");
    }
    ~SpineIntegrationTest() override {
        FrameTickManager::ResetToDefaults();
        ProjectSettings::Reload();
    }
    // A finger down at `from`, moved to `to`, lifted: three frames, then the frame of its
    // end, in which it counts as a click.
    void Tap(Vec2 from, Vec2 to) {
        input.TouchDown(0, from);
        runtime.StepFrame();
        input.MoveTo(0, to);
        runtime.StepFrame();
        input.TouchUp(0);
        runtime.StepFrame();
        runtime.StepFrame();
    }
    void Tap(Vec2 at) { Tap(at, at); }
    std::string Current() const {
        ObjectFSMState* s = story->currentState();
        return s ? s->gameObject()->name : "none";
    }

    testsupport::TempDir dir;
    ScriptedInput input;
    ObjectFSM* story = nullptr;
    int ticks = 0;
};

TEST_F(SpineIntegrationTest, TapsInsideScreenRectanglesDriveTheStoryAndItsPool) {
    SceneManager::LoadScene("spine-test");
    ASSERT_TRUE(log.Messages(LogLevel::Error).empty()) << log.Messages(LogLevel::Error)[0];
    ASSERT_NE(Game::instance(), nullptr);
    ASSERT_NE(Game::input(), nullptr);
    story = FindRootObject("Story")->GetComponent<ObjectFSM>();
    auto* sparks = FindRootObject("Sparks")->GetComponent<game::ObjectInstantiator>();

    runtime.StepFrame();
    EXPECT_EQ(Current(), "Title");
    EXPECT_EQ(FindRootObject("Boot"), nullptr);

    Tap({300, 50}, {100, 50});
    EXPECT_EQ(Current(), "Title") << "began outside the rectangle: no click";
    Tap({50, 50});
    EXPECT_EQ(Current(), "Play");

    Tap({20, 20});
    Tap({150, 80});
    auto* play = static_cast<SparkState*>(story->currentState());
    ASSERT_EQ(play->made.size(), 2u);
    GameObject* first = play->made[0].get();
    GameObject* second = play->made[1].get();
    EXPECT_EQ(first->name, "Sparks instance 0") << "the one made on creation";
    EXPECT_EQ(second->name, "Sparks instance 1") << "the pool grew by one";
    EXPECT_EQ(first->transform()->position(), Vec3(0.2f, 0.2f, 0));
    EXPECT_TRUE(second->activeSelf());

    Tap({950, 50});
    EXPECT_EQ(Current(), "State: SpineTestPauseState") << "by class name from the designer event";
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(second->transform()->parent(), sparks->transform());
    EXPECT_EQ(second->GetComponent<Spark>()->shown, 0) << "reset on its return";
    EXPECT_EQ(sparks->objectPool().pool.size(), 2u);

    Tap({500, 500});
    EXPECT_EQ(Current(), "Play") << "back by the state's object name";
    Tap({60, 60});
    ASSERT_EQ(play->made.size(), 1u);
    EXPECT_EQ(play->made[0].get(), second) << "the last returned comes out first";
    EXPECT_EQ(second->GetComponent<Spark>()->shown, 1);

    Tap({950, 50});
    Tap({500, 500});
    EXPECT_EQ(story->transform()->childCount(), 3) << "the pause state was made once";
    std::vector<std::string> history;
    for (auto* c : story->stateHistory) history.push_back(c->name);
    EXPECT_THAT(history,
                ::testing::ElementsAre("TapToSwitchState", "SparkState", "SpineTestPauseState",
                                       "SparkState", "SpineTestPauseState", "SparkState"));
    // The frame clock ran all along: once at start-up, then every fifth frame.
    EXPECT_EQ(ticks, 1 + (Time::frameCount() - 1) / 5);
}

TEST_F(SpineIntegrationTest, WhileInputIsOffNoTapSwitchesAndATouchHeldThroughASwitchIsDropped) {
    SceneManager::LoadScene("spine-test");
    story = FindRootObject("Story")->GetComponent<ObjectFSM>();
    runtime.StepFrame();
    Game::input()->inputEnabled = false;
    Tap({50, 50});
    EXPECT_EQ(Current(), "Title");
    Game::input()->inputEnabled = true;

    input.TouchDown(1, {600, 600});  // a second finger, held on
    runtime.StepFrame();
    Tap({50, 50});
    EXPECT_EQ(Current(), "Play");
    EXPECT_TRUE(Game::input()->GetTouchReference(1)->ignoreInput) << "released by the exit";
}

// States nested below plain grouping objects of their machine wake when the scene loads,
// however deep, and an own-inactive group stays off after the wake.
constexpr const char* kNestedStatesScene = R"({"objects": [
  {"name": "Story", "components": [{"class": "ObjectFSM"}],
   "children": [
     {"name": "Direct", "components": [{"class": "WakeCountingState"}]},
     {"name": "Group", "children": [
       {"name": "InGroup", "components": [{"class": "WakeCountingState"}]},
       {"name": "Deeper", "children": [
         {"name": "TwoDown", "components": [{"class": "WakeCountingState"}]}]}]},
     {"name": "OffGroup", "active": false, "children": [
       {"name": "InOffGroup", "components": [{"class": "WakeCountingState"}]}]}]}
]})";

TEST_F(SpineIntegrationTest, StatesBelowGroupingObjectsWakeWhenTheSceneLoads) {
    WakeCountingState::awoken.clear();
    dir.Write("scenes/nested-states.json", kNestedStatesScene);
    SceneManager::LoadScene("nested-states");
    ASSERT_TRUE(log.Messages(LogLevel::Error).empty()) << log.Messages(LogLevel::Error)[0];
    EXPECT_THAT(WakeCountingState::awoken,
                ::testing::UnorderedElementsAre("Direct", "InGroup", "TwoDown", "InOffGroup"));

    GameObject* storyObject = FindRootObject("Story");
    story = storyObject->GetComponent<ObjectFSM>();
    EXPECT_EQ(story->allStates.size(), 4u);
    for (auto& s : story->allStates) EXPECT_FALSE(s->gameObject()->activeSelf()) << s->gameObject()->name;
    EXPECT_TRUE(storyObject->transform()->Find("Group")->gameObject()->activeSelf());
    EXPECT_FALSE(storyObject->transform()->Find("OffGroup")->gameObject()->activeSelf())
        << "switched on only for the wake";

    story->SetStateByName("TwoDown");
    runtime.StepFrame();
    EXPECT_EQ(WakeCountingState::awoken.size(), 4u) << "entering wakes nothing a second time";
    EXPECT_TRUE(story->currentState()->gameObject()->activeInHierarchy());
}

}  // namespace
