// The main camera rig: its view size from the screen and the sub-scene's factors, following
// with jumps and glides, shakes, inversion and the resets of a sub-scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "CameraTestSupport.h"
#include "engine/core/Runtime.h"
#include "engine/data/SceneManager.h"
#include "game/camera/ConstrainAspect.h"
#include "game/camera/ICameraFollowOffset.h"
#include "game/camera/MainCamera.h"
#include "game/core/FrameTickManager.h"

using cameratest::CameraTest;

namespace {

// A figure that asks the camera to look a little beside it.
class OffsetFigure : public engine::Component, public game::ICameraFollowOffset {
    ENGINE_CLASS(OffsetFigure, engine::Component)
public:
    engine::Vec3 offset;
    engine::Vec3 GetCameraFollowOffset() const override { return offset; }
};

// The rig object carries the position that follows a target, and the camera sits on a child.
// Following and shaking can therefore be checked apart, one on the rig and the other on the
// child's local position.
class RigTest : public CameraTest {
protected:
    RigTest() {
        // The tick manager is reached through static calls and outlives a single test, so it is
        // reset here and again in the destructor to keep one test's state out of the next.
        game::FrameTickManager::ResetToDefaults();
        SetScreen(2048, 1536, 264);  // a tablet: a big screen
        AddScreenManager();
        rig = engine::GameObject::Create("Rig");
        rig->transform()->SetPosition({0, 0, -10});
        cam =
            engine::GameObject::Create("Camera", rig->transform())->AddComponent<engine::Camera>();
        main = rig->AddComponent<game::MainCamera>();
        // Every raise is recorded with its value, so the tests can check how often and in which
        // order the changes came, not just the final state.
        main->OnInverted.Add([this](bool v) { inverted.push_back(v); });
        target = engine::GameObject::Create("Target")->transform();
    }
    ~RigTest() override { game::FrameTickManager::ResetToDefaults(); }

    engine::Vec3 at() const { return rig->transform()->position(); }

    engine::GameObject* rig;
    engine::Camera* cam;
    game::MainCamera* main;
    engine::Transform* target;
    std::vector<bool> inverted;
};

void ExpectNear(engine::Vec3 got, engine::Vec3 want, float tolerance = 1e-5f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

}  // namespace

// The expected size is sceneScale / (scaleMultiplier * the smaller of device scale and maxScale),
// with a device scale of 1 on the phone and 0.5555 on the tablet. PhoneMaxScaleQuarter, for
// example, gives 1.5 / (2 * 0.25) = 3.
struct ViewSizeCase {
    const char* name;
    int width, height;
    float dpi;
    float maxScale, scaleMultiplier, sceneScale;
    // The orthographic size, which is half the visible height in units.
    float size;
};

class ViewSize : public RigTest, public ::testing::WithParamInterface<ViewSizeCase> {};

TEST_P(ViewSize, FollowsTheScreensPhysicalSizeAndTheFactors) {
    const ViewSizeCase& c = GetParam();
    SetScreen(c.width, c.height, c.dpi);
    // No frame runs between these calls and the check, so the setters must bring the size up to
    // date themselves, even in the Phone row, where every factor is 1 and only the screen differs
    // from the set-up.
    main->SetSceneScale(c.sceneScale);
    main->SetMaxScale(c.maxScale);
    main->SetScaleMultiplier(c.scaleMultiplier);
    EXPECT_NEAR(cam->orthographicSize, c.size, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Camera, ViewSize,
    ::testing::Values(
        // A phone (2.45 inches high) shows 2 units of height, a tablet 2 / 0.5555.
        ViewSizeCase{"Phone", 2340, 1080, 440, 1, 1, 1, 1.0f},
        ViewSizeCase{"Tablet", 2048, 1536, 264, 1, 1, 1, 1.0f / 0.5555f},
        // A maxScale above the device scale changes nothing; below it, it wins everywhere.
        ViewSizeCase{"TabletMaxScale2", 2048, 1536, 264, 2, 1, 1.5f, 1.5f / 0.5555f},
        ViewSizeCase{"PhoneMaxScaleQuarter", 2340, 1080, 440, 0.25f, 2, 1.5f, 3.0f},
        ViewSizeCase{"TabletMaxScaleQuarter", 2048, 1536, 264, 0.25f, 2, 1.5f, 3.0f},
        ViewSizeCase{"PhoneZoomedIn", 2340, 1080, 440, 1, 2, 1, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigTest, TheSizeFollowsAResolutionChange) {
    runtime.StepFrame();
    EXPECT_NEAR(cam->orthographicSize, 1.0f / 0.5555f, 1e-4);
    SetScreen(2340, 1080, 440);
    // No setter is called here: the frame itself has to notice the new screen.
    runtime.StepFrame();
    EXPECT_NEAR(cam->orthographicSize, 1.0f, 1e-4);
    // The test never marks the camera as the main one, so this shows that the rig does it.
    EXPECT_TRUE(cam->isMain);
}

TEST_F(RigTest, WorldSizeIsTheVisibleRectangle) {
    SetScreen(2000, 1000, 100);  // 10 inches: big
    // The limit of 0.5 is below the big screen's 0.5555 and wins, so the size is 1 / 0.5 = 2. That
    // makes the view 4 units high and, at an aspect of 2:1, 8 wide; the extents are half of each.
    main->SetMaxScale(0.5f);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 2);
    EXPECT_EQ(main->worldSize(), (engine::Vec2{8, 4}));
    EXPECT_EQ(main->worldExtents(), (engine::Vec2{4, 2}));
}

TEST_F(RigTest, FollowsATargetsPositionKeepingItsOwnDepth) {
    target->SetPosition({3, 4, 7});
    main->SetFollowTarget(target);
    // Setting a target jumps there in the call itself, while later moves of the target are taken
    // up frame by frame. The target's depth of 7 is ignored.
    ExpectNear(at(), {3, 4, -10});
    target->SetPosition({5, -1, 7});
    runtime.StepFrame();
    ExpectNear(at(), {5, -1, -10});
    EXPECT_EQ(main->GetFollowTargetPosWithoutOffset(), (engine::Vec3{5, -1, -10}));
}

TEST_F(RigTest, AFiguresFollowOffsetIsAdded) {
    auto* figure = target->gameObject()->AddComponent<OffsetFigure>();
    figure->offset = {1, 2, 0.5f};
    target->SetPosition({3, 4, 0});
    main->SetFollowTarget(target);
    // The offset's z does count, unlike the target's own: -10 + 0.5 = -9.5. The position without
    // offset below drops only x and y of the offset and reports the depth the rig now has.
    ExpectNear(at(), {4, 6, -9.5f});
    EXPECT_EQ(main->GetFollowTargetPosWithoutOffset(), (engine::Vec3{3, 4, -9.5f}));
}

TEST_F(RigTest, NoTargetOrAGoneOneLeavesTheCameraWhereItIs) {
    rig->transform()->SetPosition({2, 2, -10});
    main->SetFollowTarget(nullptr);
    runtime.StepFrame();
    ExpectNear(at(), {2, 2, -10});

    target->SetPosition({8, 8, 0});
    main->SetFollowTarget(target);
    engine::Destroy(target->gameObject());
    // Two frames, so that at least one update runs after the target is really gone. The camera
    // then stays at the last place it followed to.
    runtime.StepFrames(2);
    ExpectNear(at(), {8, 8, -10});
}

TEST_F(RigTest, AGlideRunsFromTheOldAimToTheMovingNewTargetInOneSecond) {
    target->SetPosition({0, 0, 0});
    main->SetFollowTarget(target);
    auto* next = engine::GameObject::Create("Next")->transform();
    next->SetPosition({10, 0, 0});
    main->SetFollowTargetSmooth(next);
    ExpectNear(main->GetFollowTargetPos(), {0, 0, -10});  // at t = 0: the old aim

    float lastX = 0;
    for (int frame = 0; frame < 60; ++frame) {
        // The target keeps moving during the glide, so its end point has to be read anew in each
        // frame. The camera must gain ground every time and still stay behind the target.
        next->SetPosition({10.0f + 0.05f * frame, 0, 0});
        runtime.StepFrame();
        float x = at().x;
        // The last two frames are left out because the glide arrives there and the camera may
        // already be level with the target.
        if (frame < 58) {
            EXPECT_GT(x, lastX) << frame;
            EXPECT_LT(x, next->position().x) << frame;
        }
        lastX = x;
    }
    // The second is over, so this leap of the target is followed in full within one frame instead
    // of being smoothed.
    next->SetPosition({20, 3, 0});
    runtime.StepFrame();
    ExpectNear(at(), {20, 3, -10});
    EXPECT_FLOAT_EQ(main->smoothTargetChangeLerp, 1);
}

TEST_F(RigTest, AJumpDuringAGlideEndsTheGlide) {
    auto* next = engine::GameObject::Create("Next")->transform();
    next->SetPosition({10, 0, 0});
    main->SetFollowTargetSmooth(next);
    // 0.3 s into a glide of one second. If the jump below did not end it, the remaining time would
    // draw the camera away from (-5, 5) towards the other target.
    runtime.StepSeconds(0.3f);
    target->SetPosition({-5, 5, 0});
    main->SetFollowTarget(target);
    ExpectNear(at(), {-5, 5, -10});
    runtime.StepSeconds(0.5f);
    ExpectNear(at(), {-5, 5, -10});
    EXPECT_FLOAT_EQ(main->smoothTargetChangeLerp, 1);
}

TEST_F(RigTest, TheCameraLandsOnAFigureRightAfterAFrameTick) {
    main->SetFollowTarget(target);
    target->SetPosition({1, 1, 0});
    // No runtime frame is stepped here. The tick alone must move the camera, or it would trail a
    // figure moved by the tick.
    game::FrameTickManager::FrameTick();
    ExpectNear(at(), {1, 1, -10});
}

TEST_F(RigTest, AShakeMovesOnlyTheChildCameraAndEndsAtRest) {
    target->SetPosition({2, 0, 0});
    main->SetFollowTarget(target);
    main->Shake(0.8f);
    float furthest = 0;
    for (int frame = 0; frame < 20; ++frame) {
        runtime.StepFrame();
        // The largest offset over 20 frames is kept, since a single frame of a shake may happen to
        // lie close to rest. It must not exceed the strength of 0.8.
        furthest = std::max(furthest, cam->transform()->localPosition().magnitude());
        ExpectNear(at(), {2, 0, -10});
    }
    EXPECT_GT(furthest, 0.01f);
    EXPECT_LE(furthest, 0.8f);
    runtime.StepSeconds(0.5f);
    // The comparison is exact: a small offset left behind would shift the picture for good.
    EXPECT_EQ(cam->transform()->localPosition(), (engine::Vec3{0, 0, 0}));
}

TEST_F(RigTest, InvertingSwitchesClearColourAndTheGlobalParameter) {
    inverted.clear();
    ASSERT_FALSE(game::MainCamera::isInverted());
    // Setting the value it already has must not raise the event.
    main->SetIsInverted(false);
    EXPECT_TRUE(inverted.empty());

    main->Invert();
    EXPECT_TRUE(game::MainCamera::isInverted());
    EXPECT_EQ(cam->backgroundColor, engine::Color::Black());
    // The -1 is a value that neither state uses, so a parameter that was never set cannot pass for
    // a valid one.
    EXPECT_EQ(engine::Shader::GetGlobalFloat("_Invert", -1), 1);
    main->Invert();
    EXPECT_EQ(cam->backgroundColor, engine::Color::White());
    EXPECT_EQ(engine::Shader::GetGlobalFloat("_Invert", -1), 0);
    EXPECT_EQ(inverted, (std::vector<bool>{true, false}));
}

TEST_F(RigTest, ResettingAnInvertedCameraRaisesTheChangeOnce) {
    main->Invert();
    inverted.clear();
    main->ResetCamera();
    EXPECT_EQ(inverted, (std::vector<bool>{false}));
    // The camera is no longer inverted, so the second reset has no change to report and the list
    // keeps its single entry.
    main->ResetCamera();
    EXPECT_EQ(inverted, (std::vector<bool>{false}));
}

TEST_F(RigTest, AResetKeepsTheSceneScaleAndALoadedSceneResetsTheCamera) {
    main->SetSceneScale(2);
    main->SetMaxScale(0.25f);
    main->SetScaleMultiplier(4);
    main->SetFollowTarget(target);
    runtime.StepFrame();  // the rig subscribes before its first frame

    // Loading even an empty scene resets the camera within the call. The size goes from 2 / (4 *
    // 0.25) = 2 to 2 / 0.5555 = 3.6, because the scene scale of 2 stays and the other two factors
    // return to 1.
    engine::SceneManager::LoadSceneFromJson("extra", {{"objects", nlohmann::json::array()}});
    EXPECT_EQ(main->followTarget.get(), nullptr);
    EXPECT_EQ(main->maxScale(), 1);
    EXPECT_EQ(main->scaleMultiplier(), 1);
    EXPECT_EQ(main->sceneScale(), 2);
    EXPECT_NEAR(cam->orthographicSize, 2 / 0.5555f, 1e-4);
}

TEST_F(RigTest, ResetPositionKeepsTheDepth) {
    rig->transform()->SetPosition({4, -3, -10});
    main->ResetPosition();
    EXPECT_EQ(at(), (engine::Vec3{0, 0, -10}));
}

TEST_F(RigTest, DestroyingTheRigTurnsTheInversionOff) {
    main->Invert();
    ASSERT_EQ(engine::Shader::GetGlobalFloat("_Invert"), 1);
    engine::DestroyImmediate(rig);
    // The shader parameter is global and outlives the rig, so left at 1 it would keep the
    // inversion on with no camera in charge of it.
    EXPECT_EQ(engine::Shader::GetGlobalFloat("_Invert", -1), 0);
    EXPECT_EQ(game::MainCamera::instance(), nullptr);
}

TEST_F(CameraTest, SceneDataSetsUpTheCameraRig) {
    SetScreen(2340, 1080, 100);
    nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
      {"name": "Screen", "components": [{"class": "ScreenManager", "fields": {"defaultDpi": 120}}]},
      {"name": "Rig", "position": [0, 0, -10], "components": [{"class": "MainCamera", "fields": {
         "sceneScale": 2, "shakeStrengthCurve": {"keys": [[0, 1], [0.5, 0]]}}}],
       "children": [{"name": "Camera", "components": [
         {"class": "Camera"}, {"class": "ConstrainAspect", "fields": {"min": 2.0}}]}]},
      {"name": "Back", "components": [{"class": "Camera"}, {"class": "BackgroundCamera"}]},
      {"name": "Feedback", "components": [{"class": "Camera"},
         {"class": "FeedbackCam", "fields": {"scale": 3, "particleToScreenScale": 0.2}}]}
    ]})");
    engine::SceneManager::LoadSceneFromJson("rig", scene);
    runtime.StepFrame();

    game::MainCamera* main = game::MainCamera::instance();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->sceneScale(), 2);
    EXPECT_FLOAT_EQ(main->shakeStrengthCurve.Evaluate(0), 1);
    // Each key is a pair of time and value, so the curve starts at strength 1 and its last key
    // lies at 0.5 s.
    EXPECT_FLOAT_EQ(main->shakeStrengthCurve.lastKeyTime(), 0.5f);
    // The aspect component sits on the child object, and the rig has to find it there without the
    // scene data naming it.
    ASSERT_NE(main->constrainer.get(), nullptr);
    EXPECT_EQ(main->constrainer->min, 2.0f);
    EXPECT_TRUE(main->constrainer->isConstrained());  // 2.17 is wider than 2
    // The scene sets only defaultDpi, so this field keeps the component's own default.
    EXPECT_FLOAT_EQ(game::ScreenManager::instance()->overrideDpi, 458);
}
