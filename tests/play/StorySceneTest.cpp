// The first build's story scene, kept as a test scene ("first-build", started by a boot scene
// of its own as the app starts the story), through the real GLES3 renderer headless, and
// played with a finger: the drag visibly moves a crate, and the three sub-scenes run round in a
// loop (drag into the goal, swing the door until its time is up, yank the weight free) back to a
// first sub-scene that starts afresh.
#include <gmock/gmock.h>
#include <cmath>
#include <string>
#include <vector>
#include "StoryWindowTest.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "game/core/FrameTickManager.h"
#include "game/core/GameScene.h"
#include "game/core/Progress.h"
#include "game/core/StoryEvents.h"
#include "support/EngineTest.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

using playtest::kFrame;
using playtest::kHeight;
using playtest::kWidth;

class StorySceneTest : public playtest::StoryWindowTest {
protected:
    StorySceneTest() {
        entered_ = game::StoryEvents::OnSubSceneEntered().Add(
            [this](const std::string& name, int) { entered.push_back(name); });
        SceneManager::LoadScene("boot-first-build");
        runtime.StepFrames(2);  // the bootstrap loads the test story on its first frame
    }
    ~StorySceneTest() override { game::StoryEvents::OnSubSceneEntered().Remove(entered_); }

    static Transform* Prop(const std::string& subScene, const std::string& name) {
        Transform* t = FindRootObject("Story")->transform()->Find(subScene + "/" + name);
        EXPECT_NE(t, nullptr) << subScene << "/" << name;
        return t;
    }
    static Vec2 Screen(Vec2 world) {
        Vec3 p = Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
        return {p.x, p.y};
    }
    // A finger from one world point to another in `frames` frames, then held there for
    // `hold` frames; lifted unless `lift` is false.
    void Drag(Vec2 from, Vec2 to, int frames, int hold = 10, bool lift = true) {
        finger.TouchDown(0, Screen(from));
        runtime.StepFrame(kFrame);
        for (int i = 1; i <= frames; ++i) {
            finger.MoveTo(0, Screen(from + (to - from) * (static_cast<float>(i) / frames)));
            runtime.StepFrame(kFrame);
        }
        for (int i = 0; i < hold; ++i) runtime.StepFrame(kFrame);
        if (!lift) return;
        finger.TouchUp(0);
        runtime.StepFrame(kFrame);
    }

    Image Shoot(const std::string& name) {
        runtime.StepFrame(kFrame);
        auto image = RenderSystem::current().ReadScreenPixels();
        EXPECT_TRUE(image.has_value());
        if (!image) return {};
        image->SavePng((testsupport::OutputDir() / ("story_" + name + ".png")).string());
        return *image;
    }
    // Ink pixels inside a world rectangle (centre, size) on the screen.
    static int InkIn(const Image& image, Vec2 centre, Vec2 size) {
        return CountPixels(image, Screen(centre - size * 0.5f), Screen(centre + size * 0.5f),
                           [](Color32 c) { return c.r < 90 && c.g < 90 && c.b < 90; });
    }

    ScriptedInput finger;
    std::vector<std::string> entered;
    EventId entered_ = 0;
};

TEST_F(StorySceneTest, TheBootSceneStartsTheFirstSubSceneInkOnPaper) {
    ASSERT_THAT(log.Messages(LogLevel::Error), ::testing::IsEmpty());
    EXPECT_THAT(entered, ElementsAre("Drag"));
    Image shot = Shoot("start");
    ASSERT_FALSE(shot.empty());
    EXPECT_GT(InkIn(shot, {-4, -1.75f}, {1, 1}), 200) << "the top crate is drawn where it lies";
    EXPECT_GT(InkIn(shot, {4.5f, -2.6f}, {2.2f, 1.3f}), 200) << "the goal";
    Color32 paper = shot.Pixel(kWidth / 2, 40);  // the sky above the floor, from the top
    EXPECT_EQ(paper.r, 255);
    EXPECT_EQ(paper.b, 255);
}

TEST_F(StorySceneTest, DraggingTheCrateMovesItsInkWithTheFinger) {
    const Vec2 start{-4, -1.75f}, target{-0.5f, 0.5f};
    const Vec2 box{0.8f, 0.8f};  // inside the crate's 1 × 1 whatever its slight tilt
    Image before = Shoot("before-drag");
    ASSERT_GT(InkIn(before, start, box), 150);
    ASSERT_LT(InkIn(before, target, box), 10) << "nothing is drawn where the crate goes";

    Drag(start, target, 40, 30, /*lift=*/false);  // held still under the finger
    Vec2 at = Prop("Drag", "Top Crate")->position().xy();
    EXPECT_LT((at - target).magnitude(), 0.6f) << "the crate hangs below the finger";
    Image after = Shoot("after-drag");
    EXPECT_GT(InkIn(after, at, box), 150) << "the crate is drawn where it is now";
    EXPECT_LT(InkIn(after, start, box), 10) << "and no longer where it was";
    finger.TouchUp(0);
    runtime.StepFrame(kFrame);
    EXPECT_THAT(log.Messages(LogLevel::Error), ::testing::IsEmpty());
}

TEST_F(StorySceneTest, TheThreeSubScenesPlayRoundInALoop) {
    // Drag: the top crate over the goal and dropped in; the goal ends it after a second.
    Drag({-4, -1.75f}, {-4, -0.25f}, 15, 0, false);
    finger.TouchUp(0);
    Drag({-4, -0.25f}, {4.5f, -0.25f}, 40, 15);
    Wait(2);
    ASSERT_THAT(entered, ElementsAre("Drag", "Hinge"));

    // Hinge: the door swings when its lower end is pushed aside.
    Transform* door = Prop("Hinge", "Door");
    Vec2 lowEnd = door->TransformPoint({0, -3.5f, 0}).xy();
    Drag(lowEnd, lowEnd + Vec2{2.5f, 0}, 20, 5);
    EXPECT_GT(std::abs(Mathf::DeltaAngle(0, door->rotation())), 20) << "the door swung";
    Wait(15);
    ASSERT_THAT(entered, ElementsAre("Drag", "Hinge", "Weight"));

    // Weight: a slow lift holds it; a yank breaks it free and the story goes back round.
    Transform* weight = Prop("Weight", "Weight");
    Vec2 w = weight->position().xy();
    Drag(w, w + Vec2{0, 1.5f}, 90, 10);  // 1 unit per second
    EXPECT_THAT(entered, ElementsAre("Drag", "Hinge", "Weight")) << "a slow lift holds";
    Wait(1);
    w = weight->position().xy();
    Drag(w, w + Vec2{0, 4}, 12, 5);  // 20 units per second
    Wait(2);
    ASSERT_THAT(entered, ElementsAre("Drag", "Hinge", "Weight", "Drag"));

    // Back in Drag every body lies where the scene put it, so the goal is empty and the
    // sub-scene waits for the player again.
    Vec2 crate = Prop("Drag", "Top Crate")->position().xy();
    EXPECT_LT((crate - Vec2{-4, -1.75f}).magnitude(), 0.05f);
    Wait(3);
    EXPECT_THAT(entered, ElementsAre("Drag", "Hinge", "Weight", "Drag"));
    EXPECT_EQ(game::Progress::levelProgress(), 2);
    EXPECT_THAT(log.Messages(LogLevel::Error), ::testing::IsEmpty());
}

}  // namespace
