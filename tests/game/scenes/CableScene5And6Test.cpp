// The two pairs and the light switch's camera move on a story of stand-in sub-scenes: the
// pairs change nothing before the chain is done, then the view follows them and both joined
// and let go end the sub-scene once; the zoom widens the view and drops it, followed or not.
#include <gmock/gmock.h>
#include <string>
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/camera/MainCamera.h"
#include "game/props/PlugConnectionEvent.h"
#include "game/scenes/CableScene5.h"
#include "game/scenes/CableScene6.h"
#include "game/scenes/SceneTestSupport.h"

using namespace engine;
using game::MainCamera;

namespace {

// Drives the pairs script without plugs or physics: a test writes a pair's flags, calls the update
// and reads the result from the camera's inverted view, the count of raised events and the current
// sub-scene. The listener on the second connection closes the loop by ending the first sub-scene,
// which brings the second. The inverted view is read without a camera instance, so it is reset
// both before and after each test. The zoom test uses only the rig and the second sub-scene.
class CableScene5And6Test : public scenetest::SceneTest {
protected:
    CableScene5And6Test() {
        auto* rig = GameObject::Create("Rig");
        GameObject::Create("Camera", rig->transform())->AddComponent<Camera>();
        camera = rig->AddComponent<MainCamera>();
        camera->SetIsInverted(false);
        MakeStory({"Pairs", "Hands"});
        for (game::SubSceneState* s : scenes) s->cameraInverted = false;
        game::SceneEnd e;
        e.toState = scenes[1];
        scenes[0]->endings = {e};
        auto* script = GameObject::Create("Script", scenes[0]->transform());
        top = GameObject::Create("Top", script->transform())->AddComponent<game::PlugConnectionEvent>();
        bottom =
            GameObject::Create("Bottom", script->transform())->AddComponent<game::PlugConnectionEvent>();
        // Both connections are in place before the first frame runs; a script that starts without
        // one of them logs an error, as the lone script below shows.
        pairs = script->AddComponent<game::CableScene5>();
        pairs->topConnection = top;
        pairs->bottomConnection = bottom;
        // Counted before the sub-scene ends, because the current sub-scene alone could not tell
        // one raise from two.
        pairs->onSecondConnected.AddListener([this] {
            ++secondConnected;
            scenes[0]->End();

        });
        fsm->SetState(scenes[0]);
        runtime.StepFrame();
    }
    ~CableScene5And6Test() override { camera->SetIsInverted(false); }

    // One pair's state as its plugs' events leave it, then the update its events call.
    void Pair(game::PlugConnectionEvent* pair, bool connected, bool released) {
        pair->connected = connected;
        // A pair counts as released only while connected, so the flags cannot contradict each
        // other. Both must be written before the update, which is called by hand here.
        pair->connectedAndReleased = connected && released;
        pairs->UpdateConnected();
    }

    MainCamera* camera = nullptr;
    game::CableScene5* pairs = nullptr;
    game::PlugConnectionEvent *top = nullptr, *bottom = nullptr;
    int secondConnected = 0;
};

TEST_F(CableScene5And6Test, BeforeTheChainIsDoneThePairsChangeNothing) {
    Pair(top, true, true);
    Pair(bottom, true, true);
    EXPECT_FALSE(MainCamera::isInverted()) << "the camera is left alone";
    EXPECT_EQ(secondConnected, 0);
    EXPECT_EQ(Current(), "Pairs");
}

TEST_F(CableScene5And6Test, AfterTheChainTheViewFollowsThePairsAndBothLetGoEndTheSubSceneOnce) {
    // Called by name through the class info, so the test also proves that the method is registered
    // there and takes the bool.
    pairs->classInfo().FindMethod("SetChainFinished")->invoke(*pairs, true);
    ASSERT_TRUE(pairs->chainFinished);
    struct Step {
        const char* what;
        bool topPair;
        bool connected, released;
        bool inverted;
        int ends;
    };
    // The rows build on each other, since each changes one pair and leaves the other as it was;
    // ends is the running total. In the fifth row both are joined but the top is still held, so
    // the total stays 0; letting go in the sixth makes it 1.
    const Step steps[] = {
        {"top held in its partner", true, true, false, true, 0},
        {"top let go", true, true, true, true, 0},
        {"top out again", true, false, false, false, 0},
        {"bottom let go in its partner", false, true, true, true, 0},
        {"top back, still held", true, true, false, true, 0},
        // The next sub-scene's entry then sets its own view.
        {"top let go: both joined", true, true, true, false, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Pair(s.topPair ? top : bottom, s.connected, s.released);
        EXPECT_EQ(MainCamera::isInverted(), s.inverted) << "inverted while either pair is joined";
        EXPECT_EQ(secondConnected, s.ends);
    }
    EXPECT_EQ(Current(), "Hands");
}

TEST_F(CableScene5And6Test, WithoutBothPairsTheScriptSaysSoAndNeverGoesOn) {
    auto* lone = GameObject::Create("Lone", scenes[0]->transform())->AddComponent<game::CableScene5>();
    lone->topConnection = top;
    lone->chainFinished = true;
    lone->onSecondConnected.AddListener([this] { ++secondConnected; });
    // The script reports its missing connection during this frame, not when it is added.
    runtime.StepFrame();
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "CableScene5 'Story/Pairs/Lone' needs topConnection and bottomConnection"));
    // The one pair it has is complete and the chain is done, so only the missing bottom pair can
    // hold the event back.
    top->connected = top->connectedAndReleased = true;
    lone->UpdateConnected();
    EXPECT_EQ(secondConnected, 0);
}

TEST_F(CableScene5And6Test, TheZoomWidensTheViewAndDropsItFollowedOrNot) {
    auto* zoom = GameObject::Create("Zoom", scenes[1]->transform())->AddComponent<game::CableScene6>();
    // The multiplier divides the camera's size: a base size of 5 would be 3.125 at 1.6 and 5 again
    // at 1, which is the 1.6 times wider view expected below.
    camera->SetScaleMultiplier(1.6f);
    const float narrow = camera->cam->orthographicSize;
    camera->transform()->SetPosition({3, 2, -10});
    zoom->classInfo().FindMethod("ZoomOut")->invoke(*zoom, {});
    EXPECT_EQ(camera->scaleMultiplier(), 1);
    EXPECT_FLOAT_EQ(camera->cam->orthographicSize, narrow * 1.6f) << "a wider view";
    // The drop is half a unit, from 2 to 1.5; x and depth stay.
    EXPECT_EQ(camera->transform()->position(), (Vec3{3, 1.5f, -10}));
    runtime.StepFrame();
    EXPECT_EQ(camera->transform()->position(), (Vec3{3, 1.5f, -10})) << "it stays without a target";

    // Following the zoom's own object, the drop is an offset the follow keeps; another
    // object followed is left alone.
    auto* other = GameObject::Create("Other", scenes[1]->transform());
    other->transform()->SetPosition({-4, 1, 0});
    camera->SetFollowTarget(other->transform());
    runtime.StepFrames(3);
    // The height is the target's own 1, without the drop, although the zoom has already been used.
    EXPECT_EQ(camera->transform()->position(), (Vec3{-4, 1, -10}));
    zoom->transform()->SetPosition({10, 0, 0});
    camera->SetFollowTarget(zoom->transform());
    runtime.StepFrames(3);
    // The target's height 0 less the half unit gives -0.5, and the camera keeps its depth of -10
    // rather than taking the target's 0.
    EXPECT_EQ(camera->transform()->position(), (Vec3{10, -0.5f, -10}));
}

}  // namespace
