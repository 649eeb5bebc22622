// The small scene components: the delayed relay, the start event, the timed end, the
// first-frame lock of a body, the analytics start, the developer keys and the light switch.
#include <gmock/gmock.h>
#include "SceneTestSupport.h"
#include "engine/core/Application.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/camera/MainCamera.h"
#include "game/core/AnalyticsStart.h"
#include "game/core/DebugInput.h"
#include "game/core/EventRelay.h"
#include "game/core/LockFirstFrame.h"
#include "game/core/SceneState.h"
#include "game/core/StartEvent.h"
#include "game/core/TimedSceneEnd.h"

using engine::RigidbodyType2D;
using game::EventRelay;
using game::FrameTickManager;
using game::GameScene;
using ::testing::ElementsAre;

namespace {

class SceneHelpersTest : public scenetest::SceneTest {};

// ---- EventRelay

struct RelayCase {
    const char* name;
    bool singleActivation;
    // The expected time follows from a delay of 0.5 s and a second invocation 0.3 s after the
    // first: 0.3 + 0.5 = 0.8 when that one restarts the wait, 0.5 when it is ignored.
    double firesAfter;  // seconds after the first invocation
};
// GoogleTest finds this overload by argument lookup and prints the case by its name; without it a
// failure would show the struct as raw bytes.
void PrintTo(const RelayCase& c, std::ostream* os) {
    *os << c.name;
}

class EventRelayTest : public SceneHelpersTest, public ::testing::WithParamInterface<RelayCase> {};

TEST_P(EventRelayTest, ASecondInvocationRestartsTheWaitUnlessOnlyTheFirstCounts) {
    auto* relay = engine::GameObject::Create("Relay")->AddComponent<EventRelay>();
    relay->SetDelay(0.5f);
    relay->singleActivation = GetParam().singleActivation;
    std::vector<double> fired;
    relay->evt.AddListener([&] { fired.push_back(engine::Time::time()); });
    // The relay gets its first frame before the clock is read, so its start-up does not fall into
    // the measured time.
    runtime.StepFrame();

    double first = engine::Time::time();
    relay->Invoke();
    runtime.StepSeconds(0.3f);
    relay->Invoke();
    // The wait runs to 1.8 s after the first invocation, well past both expected times, so a
    // second firing would be caught by the size check.
    runtime.StepSeconds(1.5f);

    ASSERT_EQ(fired.size(), 1u);
    // Raised in the first frame whose accumulated time exceeds the delay.
    EXPECT_GE(fired[0] - first, GetParam().firesAfter);
    // One frame of 1/60 s is allowed on top, as the relay can fire only on a frame. For the
    // restarting case the window is 0.8 to about 0.8168 s.
    EXPECT_LE(fired[0] - first, GetParam().firesAfter + 1.0 / 60 + 1e-4);
}

// The generator's result becomes part of the test's name, so the case names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Activations, EventRelayTest,
                         ::testing::Values(RelayCase{"Restarts", false, 0.8},
                                           RelayCase{"SingleActivation", true, 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneHelpersTest, ARelayWithoutDelayFiresAtOnceOrInTheFirstFrameItIsActive) {
    auto* relay = engine::GameObject::Create("Relay")->AddComponent<EventRelay>();
    int fired = 0;
    relay->evt.AddListener([&] { ++fired; });
    relay->Invoke();
    EXPECT_EQ(fired, 1) << "inside the call";

    relay->gameObject()->SetActive(false);
    // An invocation on an inactive object is kept and not dropped: nothing fires during the three
    // frames below, and the event comes after the object is active again.
    relay->Invoke();
    runtime.StepFrames(3);
    EXPECT_EQ(fired, 1) << "inactive: nothing yet";
    relay->gameObject()->SetActive(true);
    // More than one frame is stepped, so a kept invocation that was not cleared after firing would
    // push the count past 2.
    runtime.StepFrames(3);
    EXPECT_EQ(fired, 2) << "once, in its first active frame";

    // The method is looked up by its name, the way listeners in scene data name theirs. The relay
    // is active again, so the call fires at once, as the direct one did.
    const engine::MethodInfo* invoke = engine::TypeOf<EventRelay>().FindMethod("Invoke");
    ASSERT_NE(invoke, nullptr);
    invoke->invoke(*relay, {});
    EXPECT_EQ(fired, 3);
}

// ---- StartEvent

TEST_F(SceneHelpersTest, AStartEventIsRaisedOnceBeforeTheFirstFrame) {
    auto* start = engine::GameObject::Create("Start")->AddComponent<game::StartEvent>();
    int raised = 0;
    // The listener is added after the component, so it hears the event only because creating the
    // component does not raise it yet.
    start->onStart.AddListener([&] { ++raised; });
    EXPECT_EQ(raised, 0);
    runtime.StepFrames(3);
    EXPECT_EQ(raised, 1);
}

// ---- TimedSceneEnd

class TimedSceneEndTest : public SceneHelpersTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TimedSceneEndTest, TheFirstEndingRunsWhenTheTimeIsUpAndADisabledOneDoesNothing) {
    bool enabled = GetParam();
    MakeStory({"A", "B"});
    game::SceneEnd& first = scenes[0]->endings[0];
    first.toState = scenes[1];
    first.enabled = enabled;
    // The copy goes into the vector that the reference points into, and push_back may move the
    // elements. The reference must not be used after this line, which is why the copy is reached
    // by its index.
    scenes[0]->endings.push_back(first);  // a second ending that would work
    // The second ending is enabled in both cases. If the timer fell back on it when the first is
    // disabled, the story would reach B and the check for A would fail.
    scenes[0]->endings[1].enabled = true;
    engine::GameObject::Create("Timer", scenes[0]->transform())
        ->AddComponent<game::TimedSceneEnd>()
        ->time = 0.5f;
    fsm->SetState(scenes[0]);
    runtime.StepFrame();  // the timer's first frame

    // With the frame before it this comes to about 0.47 s, short of the 0.5 s set. The next 0.1 s
    // brings it to about 0.57 s, so the ending must fall between the two checks.
    runtime.StepSeconds(0.45f);
    EXPECT_EQ(Current(), "A");
    runtime.StepSeconds(0.1f);
    EXPECT_EQ(Current(), enabled ? "B" : "A");
    EXPECT_TRUE(input->inputEnabled);
    EXPECT_EQ(scenes[0]->endings[1].currentCount, 0) << "only the first ending is asked";
}

INSTANTIATE_TEST_SUITE_P(FirstEnding, TimedSceneEndTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Enabled" : "Disabled"; });

TEST_F(SceneHelpersTest, ATimedSceneEndWaitsAfreshOnEveryEntryAndNeverEndsASettlingVisit) {
    MakeStory({"A", "B"});
    game::SubSceneState *a = scenes[0], *b = scenes[1];
    a->physicsRelaxTime = 1;  // longer than the timer
    a->endings[0].toState = b;
    b->endings[0].toState = a;
    engine::GameObject::Create("Timer", a->transform())->AddComponent<game::TimedSceneEnd>()->time =
        0.5f;

    bool jumped = false;
    // The jump aims at B, the second loadable scene, and A settles on the way there. The callback
    // writes to a local variable, so it has to run before the test returns.
    GameScene::SetScene(1, [&] { jumped = true; });
    runtime.StepSeconds(0.5f);
    ASSERT_TRUE(jumped);
    EXPECT_EQ(Current(), "B");
    // A's own ending also leads to B, so the current scene alone does not tell how the story got
    // there. A count of 0 shows that the timer did not take that ending.
    EXPECT_EQ(a->endings[0].currentCount, 0) << "the timer ran out while A settled";

    b->End();  // the story comes to A
    EXPECT_EQ(Current(), "A");
    // The timer ran out once already, yet 0.45 s pass without an ending and 0.55 s bring one, so
    // the wait began anew with this entry. A's physicsRelaxTime of 1 s does not hold the ending
    // back when the story comes here in the ordinary way.
    runtime.StepSeconds(0.45f);
    EXPECT_EQ(Current(), "A");
    runtime.StepSeconds(0.1f);
    EXPECT_EQ(Current(), "B") << "a wait of its own for this entry";
}

TEST_F(SceneHelpersTest, ATimedSceneEndOutsideAnySubSceneSaysSo) {
    engine::GameObject::Create("Timer")->AddComponent<game::TimedSceneEnd>();
    runtime.StepFrame();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "TimedSceneEnd on 'Timer' is not inside a sub-scene"));
}

// ---- LockFirstFrame

class LockFirstFrameTest : public SceneHelpersTest {
protected:
    // The body type is set before the caller adds the lock, because a dynamic body is turned
    // kinematic as soon as the lock is added and must get its own type back later.
    engine::Rigidbody2D* Body(RigidbodyType2D type) {
        auto* go = engine::GameObject::Create("Crate");
        go->transform()->SetPosition({0, 5, 0});
        go->AddComponent<engine::BoxCollider2D>();
        auto* body = go->AddComponent<engine::Rigidbody2D>();
        body->SetBodyType(type);
        return body;
    }
};

TEST_F(LockFirstFrameTest, ADynamicBodyStaysPutDuringItsFirstFrameThenFalls) {
    engine::Rigidbody2D* body = Body(RigidbodyType2D::Dynamic);
    body->gameObject()->AddComponent<game::LockFirstFrame>();
    EXPECT_EQ(body->bodyType(), RigidbodyType2D::Kinematic);

    runtime.StepFrame();
    // The body must still be locked when the first frame is over; the release shows only after the
    // second. Checking both frames catches a lock that goes too early as well as one that stays.
    EXPECT_EQ(body->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_FLOAT_EQ(body->position().y, 5);
    runtime.StepFrame();
    EXPECT_EQ(body->bodyType(), RigidbodyType2D::Dynamic);
    runtime.StepFrames(10);
    // Ten frames are about 0.17 s. At a gravity of 9.81 a free fall covers some 0.14 units in that
    // time, well past the 0.01 asked for here.
    EXPECT_LT(body->position().y, 4.99f);
}

class LockFirstFrameTypeTest : public LockFirstFrameTest,
                               public ::testing::WithParamInterface<RigidbodyType2D> {};

TEST_P(LockFirstFrameTypeTest, ABodyThatIsNotDynamicKeepsItsTypeAndTheLockGoes) {
    engine::Rigidbody2D* body = Body(GetParam());
    // Added between frames: its Start comes before the end of the frame that removes it.
    body->gameObject()->AddComponent<game::LockFirstFrame>();
    runtime.StepFrames(3);
    EXPECT_EQ(body->bodyType(), GetParam());
    // The component removes itself once its work is done, also when there was nothing to lock, and
    // the body is left at the height where it was made.
    EXPECT_EQ(body->GetComponent<game::LockFirstFrame>(), nullptr);
    EXPECT_FLOAT_EQ(body->position().y, 5);
}

INSTANTIATE_TEST_SUITE_P(Types, LockFirstFrameTypeTest,
                         ::testing::Values(RigidbodyType2D::Kinematic, RigidbodyType2D::Static),
                         [](const auto& info) {
                             return info.param == RigidbodyType2D::Kinematic ? "Kinematic"
                                                                             : "Static";
                         });

// ---- AnalyticsStart

TEST_F(SceneHelpersTest, AnalyticsStartsLimitedBeforeItsFirstFrame) {
    // The base fixture has already initialised the analytics, so without this reset the check for
    // an uninitialised state below would fail.
    engine::Analytics::Reset();  // as at start-up
    engine::GameObject::Create("Analytics")->AddComponent<game::AnalyticsStart>();
    EXPECT_FALSE(engine::Analytics::isInitialized());
    runtime.StepFrame();
    EXPECT_TRUE(engine::Analytics::isInitialized());
    EXPECT_TRUE(engine::Analytics::limitUserTracking());
    // Progress is used to write one event, since the limit shows in what is written: the line must
    // carry no session entry.
    game::Progress::SetLevelProgress(1);
    auto lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0].contains("session")) << lines[0].dump();
}

// ---- DebugInput

class DebugInputTest : public SceneHelpersTest, public ::testing::WithParamInterface<bool> {
protected:
    DebugInputTest() {
        // The build setting is put in place before the component exists, so the component meets
        // the right value whenever it reads it.
        engine::Application::SetDevelopmentBuild(GetParam());
        engine::GameObject::Create("Debug")->AddComponent<game::DebugInput>();
        MakeStory({"A", "B"});
        scenes[0]->endings[0].toState = scenes[1];
        fsm->SetState(scenes[0]);
        runtime.StepFrame();
    }
    ~DebugInputTest() override { engine::Application::SetDevelopmentBuild(development); }
    // The key is held for one frame and released for another, so each press is seen as a new one
    // and leaves no key down for the next.
    void Press(engine::Key key) {
        keys.KeyDown(key);
        runtime.StepFrame();
        keys.KeyUp(key);
        runtime.StepFrame();
    }
    // Default member initialisers run before the constructor's body, so this keeps the setting
    // from before the case changed it. The destructor puts it back, as it is shared by the whole
    // process.
    bool development = engine::Application::isDevelopmentBuild();
    engine::ScriptedInput keys;
};

TEST_P(DebugInputTest, TheDeveloperKeysWorkInDevelopmentBuildsOnly) {
    bool on = GetParam();
    Press(engine::Key::T);
    EXPECT_EQ(FrameTickManager::manualFrameAdvance, on);
    // In a development build this shows Escape switching the manual advance off again; otherwise
    // it was never on and must stay off. Either way the checks below start with the clock running
    // by itself.
    Press(engine::Key::Escape);
    EXPECT_FALSE(FrameTickManager::manualFrameAdvance);

    // F is held by hand and not through Press, because fast-forward lasts only while the key is
    // down: on over two frames, then off in the frame after the release.
    keys.KeyDown(engine::Key::F);
    runtime.StepFrame();
    EXPECT_EQ(FrameTickManager::fastForward, on);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), on ? 5 : 1);
    runtime.StepFrame();
    EXPECT_EQ(FrameTickManager::fastForward, on) << "while held";
    keys.KeyUp(engine::Key::F);
    runtime.StepFrame();
    EXPECT_FALSE(FrameTickManager::fastForward);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);

    // Space ends the current sub-scene through its first ending, which the constructor points at
    // B. It comes last, when the time scale is back to 1.
    Press(engine::Key::Space);
    EXPECT_EQ(Current(), on ? "B" : "A");
}

INSTANTIATE_TEST_SUITE_P(Builds, DebugInputTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Development" : "Shipped"; });

// ---- SceneState

TEST_F(SceneHelpersTest, SwitchLightInvertsThePictureAndLeavesOnlyATrace) {
    auto* rig = engine::GameObject::Create("Rig");
    // The camera sits on a child of the rig and is made before MainCamera is added, so it can be
    // found from the rig from the start.
    engine::GameObject::Create("Camera", rig->transform())->AddComponent<engine::Camera>();
    auto* camera = rig->AddComponent<game::MainCamera>();
    MakeStory({"A"});
    auto* script = engine::GameObject::Create("Script", scenes[0]->transform())
                       ->AddComponent<game::SceneState>();
    // Messages from building the story are dropped, so the exact list below holds only what the
    // three calls write.
    log.Clear();

    const engine::ClassInfo& type = engine::TypeOf<game::SceneState>();
    type.FindMethod("SwitchLight")->invoke(*script, {});
    EXPECT_TRUE(game::MainCamera::isInverted());
    type.FindMethod("SwitchLight")->invoke(*script, {});
    EXPECT_FALSE(game::MainCamera::isInverted());
    type.FindMethod("End")->invoke(*script, {});
    EXPECT_THAT(log.Messages(engine::LogLevel::Info), ElementsAre("invert", "invert", "end"));
    EXPECT_THAT(log.Messages(engine::LogLevel::Error), ::testing::IsEmpty());
    // The inverted state is static and would carry over into later tests. The checks above do not
    // stop the test when they fail, so this line is reached even if the second switch did not
    // work.
    camera->SetIsInverted(false);
}

}  // namespace
