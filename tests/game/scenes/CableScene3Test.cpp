// The two-cables script on a story of stand-in sub-scenes: which release ends the sub-scene
// at each step, the relays that make the next prop usable, the one-time unplug events, the
// look a frame after the last unplug, the knobs' inverted view and the last step.
#include <gmock/gmock.h>
#include <string>
#include <vector>
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/camera/MainCamera.h"
#include "game/core/EventRelay.h"
#include "game/props/Clickable.h"
#include "game/props/Plug.h"
#include "game/scenes/CableScene3.h"
#include "game/scenes/SceneTestSupport.h"

using namespace engine;
using game::CableScene3;
using game::MainCamera;
using State = game::CableScene3::State;

namespace {

using scenetest::Ending;

class CableScene3Test : public scenetest::SceneTest {
protected:
    CableScene3Test() {
        auto* rig = GameObject::Create("Rig");
        GameObject::Create("Camera", rig->transform())->AddComponent<Camera>();
        camera = rig->AddComponent<MainCamera>();
        camera->SetIsInverted(false);
        MakeStory({"Cables", "Change", "Next"});
        for (game::SubSceneState* s : scenes) s->cameraInverted = false;
        cables = scenes[0];
        change = scenes[1];
        cables->endings = {Ending("sexchange", change), Ending("nextcable", scenes[2])};
        change->endings = {Ending("default", cables)};

        script = GameObject::Create("Script", cables->transform())->AddComponent<CableScene3>();
        for (const char* name : {"unlockCable1", "unlockCable2", "unlockKnob1", "unlockKnob2",
                                 "unlockCableEnd"}) {
            // Outside the sub-scene: the story's endings here switch at once, and a relay in
            // a sub-scene that was just left would wait for the return.
            auto* relay = GameObject::Create(name)->AddComponent<game::EventRelay>();
            std::string n = name;
            relay->evt.AddListener([this, n] { fired.push_back(n); });
            ref(n) = relay;
        }
        script->button1 = Button("Knob 1");
        script->button2 = Button("Knob 2");
        script->leftCableUnplugged.AddListener([this] { fired.push_back("left"); });
        script->rightCableUnplugged.AddListener([this] { fired.push_back("right"); });
        fsm->SetState(cables);
        runtime.StepFrame();
    }
    ~CableScene3Test() override { camera->SetIsInverted(false); }

    engine::Ref<game::EventRelay>& ref(const std::string& n) {
        if (n == "unlockCable1") return script->unlockCable1;
        if (n == "unlockCable2") return script->unlockCable2;
        if (n == "unlockKnob1") return script->unlockKnob1;
        if (n == "unlockKnob2") return script->unlockKnob2;
        return script->unlockCableEnd;
    }
    game::Clickable* Button(const char* name) {
        GameObject* go = GameObject::Create(name, cables->transform());
        auto* b = go->AddComponent<game::Clickable>();
        b->isToggleSwitch = true;
        b->interactionArea = go->AddComponent<BoxCollider2D>();
        return b;
    }
    // A plug released into a socket or out of it, as the cable's plug events report it.
    void PlugIn(int id) {
        script->Plug(id);
        script->ReleasePlugged();
    }
    void PullOut(int id) {
        script->Unplug(id);
        if (id == 0) script->UnplugLeftCable();
        if (id == 1) script->UnplugRightCable();
        script->ReleaseUnplugged();
    }
    // Back from the change sub-scene, as its endings bring the story back.
    void Return() {
        ASSERT_EQ(Current(), "Change");
        change->End();
        ASSERT_EQ(Current(), "Cables");
    }
    void Toggle(game::Clickable* b, bool on) {
        b->SetToggleOn(on);
        runtime.StepFrame();  // the toggle event comes at the end of the frame
    }
    std::vector<std::string> TakeFired() {
        std::vector<std::string> out;
        out.swap(fired);
        return out;
    }

    MainCamera* camera = nullptr;
    game::SubSceneState *cables = nullptr, *change = nullptr;
    CableScene3* script = nullptr;
    std::vector<std::string> fired;
};

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(CableScene3Test, EachStepGoesToTheChangeAndUnlocksTheNextPropUntilTheEndCableGoesOn) {
    EXPECT_THAT(TakeFired(), ElementsAre("unlockCable1")) << "the first cable is free at once";

    // The first plug-in.
    PlugIn(0);
    EXPECT_EQ(script->state, State::WaitForPlug2);
    EXPECT_THAT(TakeFired(), ElementsAre("unlockCable2"));
    Return();

    // One cable in: a released plug-in of it again changes nothing; the second one goes on.
    PullOut(0);
    PlugIn(0);
    EXPECT_EQ(Current(), "Cables");
    EXPECT_EQ(script->plugCount(), 1);
    PlugIn(1);
    EXPECT_EQ(script->plugCount(), 2);
    EXPECT_EQ(script->state, State::WaitForUnplug1);
    EXPECT_THAT(TakeFired(), ElementsAre("unlockKnob1"));
    Return();

    // After the walk with the pins: both out, each raising its one-time event once.
    script->SetShitFinished(true);
    PullOut(0);
    EXPECT_EQ(script->state, State::WaitForUnplug2);
    PlugIn(0);
    PullOut(0);
    EXPECT_THAT(TakeFired(), ElementsAre("left")) << "only the first unplug of each cable";
    PullOut(1);
    EXPECT_EQ(script->state, State::WaitForUnplug2) << "looked at a frame later";
    runtime.StepFrame();
    EXPECT_EQ(script->state, State::WaitForButtonPress);
    EXPECT_THAT(TakeFired(), ElementsAre("right", "unlockKnob2"));

    // Both knobs on: the third visit; the view went negative with the first knob.
    Toggle(script->button1.get(), true);
    EXPECT_TRUE(MainCamera::isInverted());
    EXPECT_EQ(Current(), "Cables");
    Toggle(script->button2.get(), true);
    EXPECT_EQ(script->state, State::WaitForTalkEnd);
    EXPECT_THAT(TakeFired(), ElementsAre("unlockCableEnd"));
    Return();
    EXPECT_FALSE(script->button1->toggleOn()) << "the knobs switch off when the scene is left";
    EXPECT_TRUE(MainCamera::isInverted())
        << "switching off while away left the view alone: the scene comes back as it was left";

    // The end cable: a knob on without it does nothing more than the view.
    GameObject* endCable = GameObject::Create("End Plug", cables->transform());
    endCable->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    endCable->AddComponent<BoxCollider2D>();
    script->endCablePlug = endCable->AddComponent<game::Plug>();
    Toggle(script->button2.get(), true);
    EXPECT_EQ(Current(), "Cables");
    EXPECT_TRUE(MainCamera::isInverted());
    Toggle(script->button2.get(), false);
    EXPECT_FALSE(MainCamera::isInverted());
    script->endCablePlug->isClose = true;  // in its socket
    Toggle(script->button1.get(), true);
    EXPECT_EQ(Current(), "Next");
    EXPECT_FALSE(MainCamera::isInverted()) << "the knob turned it negative, the end flips it back";
}

TEST_F(CableScene3Test, TheLastUnplugGoesOnOnlyWhenBothCablesWereTakenOutAfterTheWalk) {
    PlugIn(0);
    Return();
    PlugIn(1);
    Return();
    TakeFired();

    // Unplugged before the walk was done: the events stay unraised, so the releases lead
    // nowhere even in the following frames.
    PullOut(0);
    PullOut(1);
    runtime.StepFrame();
    runtime.StepFrame();
    EXPECT_EQ(script->state, State::WaitForUnplug2);
    EXPECT_THAT(TakeFired(), IsEmpty());

    // Now one of them: still not; the other one too: on.
    script->SetShitFinished(true);
    PlugIn(1);
    PullOut(1);
    runtime.StepFrame();
    EXPECT_EQ(script->state, State::WaitForUnplug2);
    PlugIn(0);
    PullOut(0);
    runtime.StepFrame();
    EXPECT_EQ(script->state, State::WaitForButtonPress);
    EXPECT_THAT(TakeFired(), ElementsAre("right", "left", "unlockKnob2"));
}

TEST_F(CableScene3Test, KnobsTurnTheViewNegativeWhileEitherIsOnAndBadIdsAreRefused) {
    struct Case {
        bool on1, on2, inverted;
    };
    for (Case c : {Case{true, false, true}, Case{true, true, true}, Case{false, true, true},
                   Case{false, false, false}}) {
        SCOPED_TRACE(std::to_string(c.on1) + std::to_string(c.on2));
        Toggle(script->button1.get(), c.on1);
        Toggle(script->button2.get(), c.on2);
        EXPECT_EQ(MainCamera::isInverted(), c.inverted);
    }
    EXPECT_EQ(Current(), "Cables") << "both on before the unplugging is no step";

    script->Plug(2);
    script->Unplug(-1);
    EXPECT_EQ(script->plugCount(), 0);
    EXPECT_EQ(log.Messages(LogLevel::Error).size(), 2u);
}

}  // namespace
