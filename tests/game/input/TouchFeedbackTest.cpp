// The swarms under fingers: one per touch following its own finger with a springy lag, none
// for the mouse (and the feedback camera off), none drawn for an ignored touch, a swarm that
// drifts off, shrinks away and is gone after its touch ends, also while the game is paused,
// and the ring the particles of a still finger circle on.
#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include <memory>
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/DataPaths.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/headless/HeadlessBackend.h"
#include "game/camera/FeedbackCam.h"
#include "game/core/Game.h"
#include "game/input/InputManager.h"
#include "game/input/PointerManager.h"
#include "game/input/TouchFeedbackInstance.h"
#include "game/input/TouchFeedbackManager.h"
#include "support/EngineTest.h"

using namespace engine;
using game::TouchFeedbackInstance;

namespace {

constexpr float kFrame = 1.0f / 60;

// A feedback instance with the tuning of a newly added component.
// A ring that neither turns nor pulses, with well damped springs: the particles come to
// rest on it, so its radius can be read off them.
constexpr const char* kStillRingTemplate = R"({"root": {"name": "Swarm", "components": [
  {"class": "TouchFeedbackInstance", "fields": {"rotationSpeed": 0, "pulseMin": 0,
   "pulseMax": 0, "drag": 6}}], "children": [{"name": "Particles", "components": [
  {"class": "ParticleSystem", "fields": {"playOnAwake": false}}]}]}})";

// Something to grab under the pointer, as a grabbable prop reports it.
class GrabbableHere : public Component, public game::PointerManager::IMouseOverSource {
    ENGINE_CLASS(GrabbableHere, Component)
public:
    bool over = false;
    void Start() override { game::PointerManager::RegisterMouseOverSource(this); }
    void OnDestroy() override { game::PointerManager::UnregisterMouseOverSource(this); }
    bool IsMouseOver() override { return over; }
    bool IsGrabPointer() override { return true; }
};

constexpr const char* kDefaultTemplate = R"({"root": {"name": "Swarm", "components": [
  {"class": "TouchFeedbackInstance"}], "children": [{"name": "Particles", "components": [
  {"class": "ParticleSystem", "fields": {"playOnAwake": false, "startColor": "#ff8000ff"}}]}]}})";

class TouchFeedbackTest : public EngineTest {
protected:
    explicit TouchFeedbackTest(const char* templatePath = "templates/touch-feedback.json") {
        dir.Write("templates/default-swarm.json", kDefaultTemplate);
        dir.Write("templates/still-ring.json", kStillRingTemplate);
        DataPaths::SetRoots({dir.path(), LE_BUILD_DATA_DIR, LE_SOURCE_DATA_DIR});
        runtime.GetOrAddSystem<RenderSystem>(
            std::make_unique<HeadlessBackend>(PixelSize{800, 600}));
        scripted.SetMousePresent(false);
        scripted.SetTouchSupported(true);
        GameObject* g = GameObject::Create("Game");
        input = g->AddComponent<game::InputManager>();
        g->AddComponent<game::Game>();
        GameObject* rig = GameObject::Create("Feedback Camera", g->transform());
        rig->transform()->SetPosition({0, -1000, -10});
        camera = rig->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::Nothing;
        feedbackCam = rig->AddComponent<game::FeedbackCam>();
        manager = rig->AddComponent<game::TouchFeedbackManager>();
        manager->targetCamera = camera;
        manager->template_ = templatePath;
        Frame();
    }
    void Frame() { runtime.StepFrame(kFrame); }
    void Frames(int n) { runtime.StepFrames(n, kFrame); }
    // The live swarms by finger.
    static std::map<int, TouchFeedbackInstance*> Swarms() {
        std::map<int, TouchFeedbackInstance*> out;
        for (TouchFeedbackInstance* s : FindObjectsOfType<TouchFeedbackInstance>())
            if (!s->gameObject()->isDestroying()) out[s->touchRef->fingerId] = s;
        return out;
    }
    Vec3 WorldOf(Vec2 screen) const {
        Vec3 p = camera->ScreenToWorldPoint({screen.x, screen.y, camera->nearClipPlane});
        p.z = 0;
        return p;
    }
    static Vec3 MeanParticle(const TouchFeedbackInstance& s) {
        Vec3 sum;
        for (const Particle& p : s.particleSystem->particles()) sum += p.position;
        const int n = s.particleSystem->particleCount();
        return n ? sum / static_cast<float>(n) : sum;
    }
    static float FarthestParticle(const TouchFeedbackInstance& s, Vec3 from) {
        float far = 0;
        for (const Particle& p : s.particleSystem->particles())
            far = std::max(far, Vec3::Distance(p.position, from));
        return far;
    }

    testsupport::TempDir dir;
    ScriptedInput scripted;
    game::InputManager* input = nullptr;
    Camera* camera = nullptr;
    game::FeedbackCam* feedbackCam = nullptr;
    game::TouchFeedbackManager* manager = nullptr;
};

TEST_F(TouchFeedbackTest, EachFingerHasASwarmOfItsOwnThatFollowsItWithASpringyLag) {
    scripted.TouchDown(0, {150, 300});
    scripted.TouchDown(1, {650, 300});
    Frames(60);
    auto swarms = Swarms();
    ASSERT_EQ(swarms.size(), 2u);
    for (auto [finger, swarm] : swarms) {
        SCOPED_TRACE(finger);
        EXPECT_EQ(swarm->transform()->parent(), camera->transform())
            << "in the feedback camera's space";
        const Vec3 centre = WorldOf(finger == 0 ? Vec2{150, 300} : Vec2{650, 300});
        EXPECT_NEAR(swarm->transform()->position().x, centre.x, 1e-3f);
        EXPECT_NEAR(swarm->transform()->position().y, centre.y, 1e-3f);
        ASSERT_EQ(swarm->particleSystem->particleCount(), 10);
        EXPECT_LT(FarthestParticle(*swarm, centre), 0.5f) << "around its own finger";
        EXPECT_GT(swarm->particleSystem->particles()[0].size, 0) << "grown in";
    }

    // Finger 1 sweeps right: its swarm's centre is under the finger at once, its particles
    // trail behind and then gather round again; finger 0's swarm stays put.
    const Vec3 still = swarms[0]->transform()->position();
    for (int f = 1; f <= 10; ++f) {
        scripted.MoveTo(1, {650 - 40.0f * f, 300});
        Frame();
    }
    TouchFeedbackInstance* moving = swarms[1];
    const Vec3 centre = WorldOf({250, 300});
    EXPECT_NEAR(moving->transform()->position().x, centre.x, 1e-3f);
    const float lag = MeanParticle(*moving).x - centre.x;
    EXPECT_GT(lag, 0.2f) << "the particles lag behind the finger";
    Frames(300);  // lightly damped springs (drag 1): they slosh about and settle
    EXPECT_LT(std::abs(MeanParticle(*moving).x - centre.x), 0.25f * lag) << "and catch up";
    EXPECT_NEAR(swarms[0]->transform()->position().x, still.x, 1e-4f);
}

// The game may be paused (time scale 0) while a finger lifts: the fade runs on real time.
TEST_F(TouchFeedbackTest, AfterItsTouchEndsASwarmDriftsOnShrinksAwayAndIsGone) {
    Time::SetTimeScale(0);
    scripted.TouchDown(0, {200, 300});
    scripted.TouchDown(1, {600, 300});
    Frames(30);
    for (int f = 1; f <= 6; ++f) {
        scripted.MoveTo(0, {200 + 8.0f * f, 300});
        Frame();
    }
    TouchFeedbackInstance* lifted = Swarms().at(0);
    scripted.MoveTo(0, {256, 300});  // lifted while still moving right
    scripted.TouchUp(0);
    Frame();
    ASSERT_TRUE(lifted->endStarted);
    EXPECT_GT(lifted->velocity.x, 0) << "on in the finger's last direction";
    const float x0 = lifted->transform()->position().x;
    const float size0 = lifted->particleSystem->particles()[0].size;
    Frames(6);  // 0.1 s: half way
    EXPECT_GT(lifted->transform()->position().x, x0);
    EXPECT_LT(lifted->particleSystem->particles()[0].size, size0);
    Frames(6);  // 0.2 s
    for (const Particle& p : lifted->particleSystem->particles()) EXPECT_NEAR(p.size, 0, 1e-4f);
    Frames(2);
    auto swarms = Swarms();
    EXPECT_EQ(swarms.count(0), 0u) << "gone within the fade and a frame";
    ASSERT_EQ(swarms.count(1), 1u) << "the other finger's swarm stays";
    EXPECT_EQ(swarms[1]->particleSystem->particleCount(), 10);
    Time::SetTimeScale(1);
}

TEST_F(TouchFeedbackTest, TheMouseNeverHasASwarmAndTurnsTheFeedbackCameraOff) {
    scripted.SetMousePresent(true);
    scripted.MouseMove({300, 300});
    scripted.MouseDown(0);
    Frames(3);
    EXPECT_FALSE(camera->enabled());
    scripted.TouchDown(0, {100, 100});  // a touch screen beside a mouse: the mouse wins
    Frames(3);
    EXPECT_TRUE(Swarms().empty());
    scripted.MouseUp(0);
    scripted.TouchUp(0);
    scripted.SetMousePresent(false);
    Frames(3);
    EXPECT_TRUE(camera->enabled());
    EXPECT_TRUE(Swarms().empty());
}

// A touch that began while input was off: no particles, yet it follows and ends as usual.
TEST_F(TouchFeedbackTest, AnIgnoredTouchShowsNoParticlesButFollowsAndEnds) {
    input->SetInputEnabled(false);
    scripted.TouchDown(3, {400, 300});
    Frames(10);
    auto swarms = Swarms();
    ASSERT_EQ(swarms.size(), 1u);
    TouchFeedbackInstance* swarm = swarms.at(3);
    EXPECT_EQ(swarm->particleCount, 0);
    EXPECT_EQ(swarm->particleSystem->particleCount(), 0);
    scripted.MoveTo(3, {500, 200});
    Frame();
    EXPECT_NEAR(swarm->transform()->position().x, WorldOf({500, 200}).x, 1e-3f);
    scripted.TouchUp(3);
    Frames(16);
    EXPECT_TRUE(Swarms().empty());
}

class DefaultSwarmTest : public TouchFeedbackTest {
protected:
    DefaultSwarmTest() : TouchFeedbackTest("templates/default-swarm.json") {}
};

// The defaults: a ring of radius 0.2 plus a pulse of 0.8 … 1.2, turning once a second. The
// particles, pulled by springs, circle the still finger on a steady orbit that turns with it.
TEST_F(DefaultSwarmTest, TheParticlesOfAStillFingerCircleItOnceASecond) {
    scripted.TouchDown(0, {400, 300});
    Frames(180);
    TouchFeedbackInstance* swarm = Swarms().at(0);
    const Vec3 centre = swarm->transform()->position();
    auto angles = [&] {
        std::vector<float> out;
        for (const Particle& p : swarm->particleSystem->particles())
            out.push_back(std::atan2(p.position.y - centre.y, p.position.x - centre.x) *
                          Mathf::Rad2Deg);
        return out;
    };
    float nearest = 1e9f, farthest = 0;
    const std::vector<float> before = angles();
    for (int f = 0; f < 15; ++f) {  // a quarter of a second
        Frame();
        for (const Particle& p : swarm->particleSystem->particles()) {
            nearest = std::min(nearest, Vec3::Distance(p.position, centre));
            farthest = std::max(farthest, Vec3::Distance(p.position, centre));
        }
    }
    const std::vector<float> after = angles();
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(Mathf::DeltaAngle(before[i], after[i]), 90, 15) << "particle " << i;
    EXPECT_GT(nearest, 0.2f + 0.8f) << "never inside the smallest ring";
    EXPECT_LT(farthest, 2 * (0.2f + 1.2f)) << "held on an orbit, not flung off";
}

class StillRingTest : public TouchFeedbackTest {
protected:
    StillRingTest() : TouchFeedbackTest("templates/still-ring.json") {}
    static float MeanDistance(const TouchFeedbackInstance& s) {
        float sum = 0;
        for (const Particle& p : s.particleSystem->particles())
            sum += Vec3::Distance(p.position, s.transform()->position());
        return sum / static_cast<float>(s.particleSystem->particleCount());
    }
};

// Over something to grab the radius term doubles (0.4 instead of 0.2) and the swarm grows
// from its smaller size to the full one in 0.2 s.
TEST_F(StillRingTest, OverSomethingToGrabTheRingDoublesAndTheSwarmGrowsIn) {
    auto* grabbable = GameObject::Create("Prop")->AddComponent<GrabbableHere>();
    scripted.TouchDown(0, {400, 300});
    Frames(180);
    TouchFeedbackInstance* swarm = Swarms().at(0);
    EXPECT_NEAR(MeanDistance(*swarm), 0.2f, 0.01f);
    EXPECT_EQ(swarm->sizeMultiplier, 0);
    const float small = swarm->particleSystem->particles()[0].size;
    EXPECT_GT(small, 0) << "a finger over nothing is still marked";

    grabbable->over = true;
    Frames(6);
    EXPECT_NEAR(swarm->sizeMultiplier, 0.5f, 0.02f) << "half grown after 0.1 s";
    Frames(6);
    EXPECT_NEAR(swarm->sizeMultiplier, 1, 1e-4f);
    Frames(180);
    EXPECT_NEAR(MeanDistance(*swarm), 0.4f, 0.01f);
    EXPECT_NEAR(swarm->particleSystem->particles()[0].size,
                small / TouchFeedbackInstance::kIdleSize, small * 0.05f);
}

class BrokenTemplateTest : public TouchFeedbackTest {
protected:
    BrokenTemplateTest() : TouchFeedbackTest("templates/no-such-swarm.json") {}
};

TEST_F(BrokenTemplateTest, ABrokenTemplateIsOneErrorAndTheTouchesGoOn) {
    int started = 0;
    input->OnStartTouch.Add([&](const game::TouchReferencePtr&) { ++started; });
    scripted.TouchDown(0, {100, 100});
    scripted.TouchDown(1, {300, 100});
    Frames(3);
    EXPECT_EQ(input->touchCount(), 2);
    EXPECT_EQ(started, 2) << "every listener heard of both touches";
    EXPECT_TRUE(Swarms().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the template cannot be made"));
}

}  // namespace
