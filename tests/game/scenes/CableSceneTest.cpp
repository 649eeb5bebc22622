// The two cable scene scripts on a story of stand-in sub-scenes: which ending each plug-in
// and each press takes, the press counter after the row, the relays, the knob's hint, and
// the inverted view.
#include <gmock/gmock.h>
#include <algorithm>
#include <cmath>
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/camera/MainCamera.h"
#include "game/core/EventRelay.h"
#include "game/props/Clickable.h"
#include "game/props/ClickableSpriteRenderer.h"
#include "game/props/Plug.h"
#include "game/scenes/CableScene1.h"
#include "game/scenes/CableScene2.h"
#include "game/scenes/SceneTestSupport.h"

using namespace engine;
using game::MainCamera;

namespace {

using scenetest::Ending;

// Lets each test put one cable script into a five-part story, name the endings it may take and
// call its methods as events would. What the script decides shows in the current sub-scene, in
// counters behind relays and in the inverted view. Endings, relays and script are set up before
// the story enters the sub-scene, and a frame is run before the first call. The inverted view is
// not tied to one camera instance, so the fixture resets it at both ends.
class CableSceneTest : public scenetest::SceneTest {
protected:
    CableSceneTest() {
        auto* rig = GameObject::Create("Rig");
        GameObject::Create("Camera", rig->transform())->AddComponent<Camera>();
        camera = rig->AddComponent<MainCamera>();
        camera->SetIsInverted(false);
        MakeStory({"Cable", "Title", "Button", "Row", "Next"});
        for (game::SubSceneState* s : scenes) s->cameraInverted = false;
    }
    ~CableSceneTest() override { camera->SetIsInverted(false); }

    template <class Script>
    Script* AddScript(game::SubSceneState* subScene) {
        return GameObject::Create("Script", subScene->transform())->AddComponent<Script>();
    }
    // The listener keeps a reference to the counter, so the counter must live as long as the relay
    // can be raised. The relay sits in the button's sub-scene, so it suits scripts of that one.
    game::EventRelay* Relay(const char* name, int& count) {
        auto* relay = GameObject::Create(name, scenes[2]->transform())->AddComponent<game::EventRelay>();
        relay->evt.AddListener([&count] { ++count; });
        return relay;
    }
    // Calls a data-bound method by name, as a designer event does.
    static void Call(Object& target, const char* method) {
        // The lookup result is used at once, so the name must be a registered method. The argument
        // list is empty; a method that takes a value is invoked directly, as the row's flag is
        // below.
        target.classInfo().FindMethod(method)->invoke(target, {});
    }

    MainCamera* camera = nullptr;
};

TEST_F(CableSceneTest, TheFirstReleasedPlugInShowsTheTitleAndLaterOnesGoOnAndFlipTheView) {
    game::SubSceneState *cable = scenes[0], *title = scenes[1], *button = scenes[2];
    // The script picks between these by name: the first release takes the title, and later ones
    // the next cable.
    cable->endings = {Ending("title", title), Ending("nextcable", button)};
    title->endings = {Ending("default", cable)};
    auto* script = AddScript<game::CableScene1>(cable);
    fsm->SetState(cable);
    runtime.StepFrame();

    Call(*script, "OnPlug");
    EXPECT_FALSE(MainCamera::isInverted()) << "before the title a plug-in leaves the view";
    Call(*script, "OnReleasePlugged");
    EXPECT_EQ(Current(), "Title");
    EXPECT_TRUE(script->titleShown);
    title->End();
    ASSERT_EQ(Current(), "Cable");

    // The view is upright on return from the title, so three plug-ins give inverted, upright,
    // inverted. None of them leaves the sub-scene; only a release does.
    for (bool inverted : {true, false, true}) {
        Call(*script, "OnPlug");
        EXPECT_EQ(MainCamera::isInverted(), inverted) << "each plug-in flips the view";
    }
    Call(*script, "OnReleasePlugged");
    EXPECT_EQ(Current(), "Button");
    // Goes back by setting the state directly, as the button's sub-scene has no ending here that
    // leads to the cable.
    fsm->SetState(cable);
    Call(*script, "OnReleasePlugged");
    EXPECT_EQ(Current(), "Button") << "every later one goes on too";
}

TEST_F(CableSceneTest, BeforeTheRowEveryPressGoesToItAfterwardsTheFifthPressBringsTheCable) {
    game::SubSceneState *button = scenes[2], *row = scenes[3], *next = scenes[4];
    button->endings = {Ending("stups", row), Ending("nextcable", next)};
    row->endings = {Ending("finished", button)};
    auto* script = AddScript<game::CableScene2>(button);
    int cableComes = 0, knobOut = 0;
    script->buttonPushActivateCable = Relay("Activate Cable", cableComes);
    script->knobUnplug = Relay("Knob Unplug", knobOut);
    fsm->SetState(button);
    runtime.StepFrame();

    // Before the row: the knob and the cable do nothing; each press flips the view and goes
    // to the row.
    Call(*script, "OnKnobUnplug");
    Call(*script, "OnCablePlug");
    EXPECT_EQ(Current(), "Button");
    // Two trips, because one could not show a flip in both directions. The view is compared only
    // after the return, since the row has a view of its own while it is shown.
    for (bool inverted : {true, false}) {
        Call(*script, "OnPressButton");
        EXPECT_EQ(Current(), "Row");
        row->End("finished");
        // The button's sub-scene kept the view it was left with.
        EXPECT_EQ(MainCamera::isInverted(), inverted);
    }
    EXPECT_EQ(script->buttonPressCount, 0) << "presses before the row are not counted";

    // After it, as the row's "finished" entrance sets it.
    Call(*script, "OnKnobUnplug");
    EXPECT_EQ(knobOut, 0);
    script->classInfo().FindMethod("SetStupsFinished")->invoke(*script, true);
    ASSERT_TRUE(script->stupsFinished);
    Call(*script, "OnKnobUnplug");
    EXPECT_EQ(knobOut, 1);
    // The second trip left the view upright, so odd presses invert it. Going on to 7 shows that
    // the relay fires at the fifth press and is not raised again by the sixth or seventh.
    for (int press = 1; press <= 7; ++press) {
        SCOPED_TRACE(press);
        Call(*script, "OnPressButton");
        EXPECT_EQ(Current(), "Button") << "no more trips to the row";
        EXPECT_EQ(MainCamera::isInverted(), press % 2 == 1) << "each press still flips the view";
        EXPECT_EQ(cableComes, press >= 5 ? 1 : 0) << "the fifth press, and only that one";
    }
    Call(*script, "OnCablePlug");
    EXPECT_EQ(Current(), "Next");
}

TEST_F(CableSceneTest, AfterTheRowThePluggedKnobShakesEveryFewSecondsAsAHint) {
    game::SubSceneState* button = scenes[2];
    button->endings = {Ending("stups", scenes[3])};
    // A knob in a wall socket; its drawing is a child that shakes.
    auto makeBody = [&](const char* name, RigidbodyType2D type, Vec2 offset) {
        GameObject* go = GameObject::Create(name, button->transform());
        go->AddComponent<Rigidbody2D>()->SetBodyType(type);
        go->AddComponent<BoxCollider2D>()->SetOffset(offset);
        return go->AddComponent<game::Plug>();
    };
    game::Plug* socket = makeBody("Socket", RigidbodyType2D::Static, {-0.6f, 0});
    socket->type = game::PlugType::Female;
    game::Plug* knob = makeBody("Knob", RigidbodyType2D::Dynamic, {0.6f, 0});
    knob->direction = game::PlugDirection::Front;
    knob->gameObject()->AddComponent<game::Clickable>()->interactionArea =
        knob->GetComponent<BoxCollider2D>();
    GameObject* drawing = GameObject::Create("Drawing", knob->transform());
    drawing->AddComponent<game::ClickableSpriteRenderer>()->source =
        knob->GetComponent<game::Clickable>();
    auto* script = AddScript<game::CableScene2>(button);
    // Set before the first frame, in which the script looks for the renderer among the knob's
    // children.
    script->knob = knob;
    fsm->SetState(button);
    runtime.StepFrame();
    ASSERT_EQ(knob->plugged.get(), socket);
    ASSERT_NE(script->knobRenderer.get(), nullptr) << "found among the knob's children";

    float maxLift = 0;  // how far the drawing ever left its line
    // Returns at the first frame that finds the drawing out of place, so a successful wait may be
    // much shorter than asked. The lift is recorded before that return, so the shaken frame counts
    // too.
    auto shakesWithin = [&](float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            runtime.StepFrame();
            Vec3 p = drawing->transform()->localPosition();
            maxLift = std::max(maxLift, std::abs(p.y));
            if (p.magnitude() > 1e-4f) return true;
        }
        return false;
    };
    // Long enough for two hints at the 5 second interval, had the script been giving them.
    EXPECT_FALSE(shakesWithin(12)) << "no hints before the row";
    script->stupsFinished = true;
    // The wait starts with the flag: an interval running since the beginning would have brought a
    // hint about 3 seconds from here. The two waits together reach 5.3 seconds and so enclose the
    // 5 second mark.
    EXPECT_FALSE(shakesWithin(4.8f));
    EXPECT_TRUE(shakesWithin(0.5f)) << "a hint after 5 s";
    // One call per frame, because a single longer call would stop at the first shaken frame. The
    // 40 frames, about 0.67 seconds, let the shake run out while its lift is still measured.
    for (int i = 0; i < 40; ++i) shakesWithin(1.0f / 60);
    EXPECT_LT(drawing->transform()->localPosition().magnitude(), 1e-4f) << "back in place";
    EXPECT_EQ(maxLift, 0) << "sideways only";

    // Unplugging comes first; then the knob is made kinematic and moved 3 units up, so that it
    // does not plug itself in again during the wait.
    knob->Unplug(true);
    knob->SetKinematic(true);  // out of the magnet's reach for good
    knob->transform()->SetPosition({0, 3, 0});
    EXPECT_FALSE(shakesWithin(11)) << "an unplugged knob gives no hints";
    EXPECT_THAT(log.Messages(LogLevel::Error), ::testing::IsEmpty());
}

}  // namespace
