// A story written as scene data: sub-scenes with every designer field, endings and entrances
// listed in data, an ending asked by name from a designer event, and the defaults a new
// sub-scene gets.
#include <gmock/gmock.h>
#include "SceneTestSupport.h"
#include "engine/core/Find.h"
#include "engine/data/DataPaths.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "game/core/StoryEvents.h"

using game::AtmoType;
using game::SubSceneState;
using ::testing::ElementsAre;

namespace {

// Objects carry ids and refer to each other by them, also ahead of their definition: the machine's
// startState names 11 before Plugs appears. The path under test runs from the StartEvent below
// Plugs to EndByName with "nextcable", on to Walk, whose entrance matches both the sub-scene it
// came from and that name, and from there to SetLevelProgress with 5.
constexpr const char* kScene = R"({"objects": [
  {"name": "Boot", "components": [
    {"class": "EnsureGameInstance", "fields": {"gameTemplate": "templates/game.json"}}]},
  {"name": "Keeper", "components": [{"id": 2, "class": "Progress"}]},
  {"name": "Story", "components": [
    {"id": 10, "class": "ObjectFSM", "fields": {"startState": {"ref": 11}}},
    {"class": "GameScene", "fields": {"subSceneFsm": {"ref": 10},
                                      "loadableScenes": [{"ref": 11}, {"ref": 12}]}}],
   "children": [
     {"name": "Plugs", "components": [
       {"id": 11, "class": "SubSceneState", "fields": {
         "cameraMaxScale": 0.8, "cameraScaleMultiplier": 1.2, "sceneScale": 2,
         "cameraInverted": false, "atmoType": "Inside", "atmoVolume": 0.5,
         "followTarget": {"ref": 13}, "physicsRelaxTime": 0, "_showPauseButton": false,
         "endings": [{"name": "nextcable", "toState": {"ref": 12}, "enabled": true,
                      "delay": 0, "maxCount": 1}]}}],
      "children": [
        {"id": 13, "name": "Figure"},
        {"name": "Script", "components": [
          {"class": "StartEvent", "fields": {"onStart": [
            {"target": {"ref": 11}, "method": "EndByName", "arg": "nextcable"}]}}]}]},
     {"name": "Walk", "components": [
       {"id": 12, "class": "SubSceneState", "fields": {
         "starts": [{"fromState": {"ref": 11}, "name": "nextcable", "onEnterState": [
           {"target": {"ref": 2}, "method": "SetLevelProgress", "arg": 5}]}]}}]}]}
]})";

// Nothing is made before the scene loads: the game template brings the Game.
class SubSceneDataTest : public EngineTest {
protected:
    SubSceneDataTest() {
        scenetest::ResetStatics();
        engine::Analytics::Initialize();
        // The temporary folder comes first, so its gui.json is taken before the real one, while
        // all other data still comes from the build and source folders. The settings are read
        // again because the roots have changed.
        engine::DataPaths::SetRoots({dir.path(), LE_BUILD_DATA_DIR, LE_SOURCE_DATA_DIR});
        engine::ProjectSettings::Reload();
        dir.Write("scenes/story-test.json", kScene);
        // The real game template, but without its GUI: the start screen would load the
        // real story scene beside this test's own.
        dir.Write("templates/gui.json", R"({"root": {"name": "GUI"}})");
    }
    ~SubSceneDataTest() override {
        engine::ProjectSettings::Reload();
        // This fixture does not build on SceneTest, so it resets the shared state itself, before
        // and after each test.
        scenetest::ResetStatics();
    }
    // Members are built before the constructor's body and destroyed after the destructor's, so the
    // folder exists for the whole of both.
    testsupport::TempDir dir;
};

TEST_F(SubSceneDataTest, AStoryInDataEndsByNameAndRaisesTheEntranceItLists) {
    std::vector<std::string> entered;
    // The listener is added before the scene loads so that it hears the first entry too. It refers
    // to a local vector and is therefore removed before the test ends.
    auto id = game::StoryEvents::OnSubSceneEntered().Add([&](const std::string& name, int level) {
        entered.push_back(name + ":" + std::to_string(level));
    });
    engine::SceneManager::LoadScene("story-test");
    ASSERT_THAT(log.Messages(engine::LogLevel::Error), ::testing::IsEmpty());
    auto* plugs = engine::FindRootObject("Story")
                      ->transform()
                      ->Find("Plugs")
                      ->gameObject()
                      ->GetComponent<SubSceneState>();
    ASSERT_NE(plugs, nullptr);
    EXPECT_FLOAT_EQ(plugs->cameraMaxScale, 0.8f);
    EXPECT_EQ(plugs->atmoType, AtmoType::Inside);
    EXPECT_FALSE(plugs->showPauseButton());
    EXPECT_EQ(plugs->followTarget->gameObject()->name, "Figure");
    ASSERT_EQ(plugs->endings.size(), 1u);
    EXPECT_EQ(plugs->endings[0].maxCount, 1);

    // Loading alone does not run the StartEvent; it is raised once frames are stepped, and that
    // carries the story from Plugs to Walk.
    runtime.StepFrames(3);
    game::StoryEvents::OnSubSceneEntered().Remove(id);
    // The number is the place in loadableScenes, counted from 0: Plugs is listed first and Walk
    // second.
    EXPECT_THAT(entered, ElementsAre("Plugs:0", "Walk:1"));
    // The ending has now been used as often as its maxCount of 1 allows.
    EXPECT_EQ(plugs->endings[0].currentCount, 1);
    // 5 is the entrance's argument and not Walk's own number, 1, so nothing written on entry came
    // after it.
    EXPECT_EQ(game::Progress::levelProgress(), 5) << "the entrance ran after Walk's entry";
    EXPECT_TRUE(game::Game::input()->inputEnabled);
}

TEST_F(SubSceneDataTest, ANewSubSceneHasOneDefaultEndingAndShowsThePauseButton) {
    auto* s = engine::GameObject::Create("New")->AddComponent<SubSceneState>();
    EXPECT_FLOAT_EQ(s->cameraMaxScale, 1);
    EXPECT_FLOAT_EQ(s->cameraScaleMultiplier, 1);
    EXPECT_FLOAT_EQ(s->sceneScale, 1);
    EXPECT_TRUE(s->cameraInverted);
    EXPECT_EQ(s->atmoType, AtmoType::Outside);
    EXPECT_FLOAT_EQ(s->atmoVolume, 1);
    EXPECT_FLOAT_EQ(s->physicsRelaxTime, 0);
    EXPECT_TRUE(s->showPauseButton());
    EXPECT_TRUE(s->starts.empty());
    ASSERT_EQ(s->endings.size(), 1u);
    const game::SceneEnd& e = s->endings[0];
    EXPECT_EQ(e.name, "default");
    // A new ending leads nowhere until a target is set, though it is already enabled.
    EXPECT_EQ(e.toState.get(), nullptr);
    EXPECT_TRUE(e.enabled);
    EXPECT_FLOAT_EQ(e.delay, 0);
    // A limit of 0 does not bar the ending: the timed-end tests run default endings that keep this
    // value.
    EXPECT_EQ(e.maxCount, 0);
    // Entrances and endings share the same default name, so a pair left unnamed on both sides
    // still matches.
    EXPECT_EQ(game::SceneStart{}.name, "default");
}

TEST_F(SubSceneDataTest, HoldingLeftShiftShowsThePauseButtonWhereDataHidesIt) {
    engine::SceneManager::LoadScene("story-test");
    auto* plugs = engine::FindRootObject("Story")
                      ->transform()
                      ->Find("Plugs")
                      ->gameObject()
                      ->GetComponent<SubSceneState>();
    engine::ScriptedInput keys;
    // Asked before any frame is stepped, this gives the value from the data, with no key down. The
    // field itself is never changed: the answer is worked out on each call, so it goes back to
    // false after the release.
    EXPECT_FALSE(plugs->showPauseButton());
    keys.KeyDown(engine::Key::LeftShift);
    // A frame is stepped after each key change so that the input has taken it in before the answer
    // is read.
    runtime.StepFrame();
    EXPECT_TRUE(plugs->showPauseButton());
    keys.KeyUp(engine::Key::LeftShift);
    runtime.StepFrame();
    EXPECT_FALSE(plugs->showPauseButton());
}

}  // namespace
