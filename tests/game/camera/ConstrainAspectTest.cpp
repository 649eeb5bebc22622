// Letterboxing of the main camera's picture at wide and narrow aspects, the half-pixel
// rounding, and the companions that depend on it: the background and feedback cameras.
#include <gtest/gtest.h>

#include <string>
#include "CameraTestSupport.h"
#include "game/camera/BackgroundCamera.h"
#include "game/camera/ConstrainAspect.h"
#include "game/camera/FeedbackCam.h"
#include "game/camera/MainCamera.h"

using cameratest::CameraTest;

struct LetterboxCase {
    const char* name;
    int width, height;
    float dpi;       // decides small (few inches) or big
    float max, min;  // the big-screen limits (0: defaults)
    bool constrained;
    engine::Rect rect;
};

class Letterbox : public CameraTest, public ::testing::WithParamInterface<LetterboxCase> {};

TEST_P(Letterbox, CutsThePictureToTheAspectLimits) {
    const LetterboxCase& c = GetParam();
    SetScreen(c.width, c.height, c.dpi);
    AddScreenManager();
    auto* go = engine::GameObject::Create("Camera");
    auto* cam = go->AddComponent<engine::Camera>();
    cam->isMain = true;
    auto* constrain = go->AddComponent<game::ConstrainAspect>();
    if (c.max > 0) constrain->max = c.max;
    if (c.min > 0) constrain->min = c.min;
    constrain->UpdateConstrained();
    EXPECT_EQ(constrain->isConstrained(), c.constrained);
    EXPECT_NEAR(cam->rect.x, c.rect.x, 1e-5);
    EXPECT_NEAR(cam->rect.y, c.rect.y, 1e-5);
    EXPECT_NEAR(cam->rect.width, c.rect.width, 1e-5);
    EXPECT_NEAR(cam->rect.height, c.rect.height, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Camera, Letterbox,
    ::testing::Values(
        // 10.8 inches high: big. 16:9 at most, so 1920 of 2340 pixels, 210 on each side.
        LetterboxCase{
            "BigWide", 2340, 1080, 100, 0, 0, true, {210.0f / 2340, 0, 1920.0f / 2340, 1}},
        // 1.08 inches: small, whose wide limit is 2.3.
        LetterboxCase{"SmallWide", 2340, 1080, 1000, 0, 0, false, {0, 0, 1, 1}},
        LetterboxCase{"Big4by3", 1024, 768, 100, 0, 0, false, {0, 0, 1, 1}},
        LetterboxCase{"Big16by9", 1920, 1080, 100, 0, 0, false, {0, 0, 1, 1}},
        // Narrower than 4:3: bars above and below.
        LetterboxCase{"BigSquare", 1000, 1000, 100, 0, 0, true, {0, 0.125f, 1, 0.75f}},
        LetterboxCase{"Small3by2", 1500, 1000, 1000, 0, 0, false, {0, 0, 1, 1}},
        LetterboxCase{"SmallSquare", 1000, 1000, 1000, 0, 0, true, {0, 0.167f, 1, 1000.0f / 1500}},
        // Bars of exactly half a pixel round to the even neighbour: 0.5 to 0, 1.5 to 2.
        LetterboxCase{"HalfPixel", 2046, 1024, 100, 2, 4, false, {0, 0, 1, 1}},
        LetterboxCase{
            "OneAndAHalfPixels", 2042, 1024, 100, 2, 4, true, {0, 2.0f / 1024, 1, 1021.0f / 1024}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

class RigWithBars : public CameraTest {
protected:
    RigWithBars() {
        SetScreen(1024, 768, 100);
        AddScreenManager();
        rig = engine::GameObject::Create("Rig");
        auto* child = engine::GameObject::Create("Camera", rig->transform());
        cam = child->AddComponent<engine::Camera>();
        constrain = child->AddComponent<game::ConstrainAspect>();
        main = rig->AddComponent<game::MainCamera>();
        auto* back = engine::GameObject::Create("Background");
        background = back->AddComponent<engine::Camera>();
        back->AddComponent<game::BackgroundCamera>();
    }
    engine::GameObject* rig;
    engine::Camera* cam;
    game::ConstrainAspect* constrain;
    game::MainCamera* main;
    engine::Camera* background;
};

}  // namespace

TEST_F(RigWithBars, TheBarsFollowTheResolutionAndTheBackgroundDrawsOnlyBehindThem) {
    ASSERT_EQ(main->constrainer.get(), constrain);
    runtime.StepFrame();
    EXPECT_FALSE(constrain->isConstrained());
    EXPECT_FALSE(background->enabled());

    SetScreen(2340, 1080);
    runtime.StepFrame();
    EXPECT_TRUE(constrain->isConstrained());
    EXPECT_NEAR(cam->rect.width, 1920.0f / 2340, 1e-5);
    runtime.StepFrame();
    EXPECT_TRUE(background->enabled());

    SetScreen(1024, 768);
    runtime.StepFrames(2);
    EXPECT_FALSE(background->enabled());
}

TEST_F(CameraTest, WithoutAMainCameraTheBackgroundAlwaysDraws) {
    auto* back = engine::GameObject::Create("Background");
    auto* cam = back->AddComponent<engine::Camera>();
    cam->SetEnabled(false);
    back->AddComponent<game::BackgroundCamera>();
    runtime.StepFrame();
    EXPECT_TRUE(cam->enabled());
}

TEST_F(CameraTest, TheFeedbackCameraKeepsParticlesTheSamePhysicalSize) {
    SetScreen(2048, 1536, 264);
    AddScreenManager();
    auto* rig = engine::GameObject::Create("Rig");
    auto* mainCam =
        engine::GameObject::Create("Camera", rig->transform())->AddComponent<engine::Camera>();
    auto* main = rig->AddComponent<game::MainCamera>();
    main->SetSceneScale(2);
    auto* feedback = engine::GameObject::Create("Feedback");
    feedback->AddComponent<engine::Camera>();
    auto* fc = feedback->AddComponent<game::FeedbackCam>();
    runtime.StepFrame();

    EXPECT_NEAR(fc->cam->orthographicSize, 1536.0f / 264 / 6, 1e-5);
    // The main view at scene scale 1 is 1 / 0.5555 units high.
    ASSERT_NEAR(mainCam->orthographicSize, 2 / 0.5555f, 1e-4);
    EXPECT_NEAR(fc->particleScale(), 0.1f * (1536.0f / 264 / 6) * 0.5555f, 1e-5);

    SetScreen(2340, 1080, 440);  // a phone: the same inches on fewer, denser pixels
    runtime.StepFrame();
    EXPECT_NEAR(fc->cam->orthographicSize, 1080.0f / 440 / 6, 1e-5);
}

// A square screen 3 inches high is big; cut to 4:3 its picture is only 2.25 inches high,
// which would count as small. The decision is the whole screen's, so a second update with
// nothing changed keeps the same cut.
TEST_F(CameraTest, TheLetterboxDecidesSmallOrBigFromTheWholeScreen) {
    SetScreen(300, 300, 100);
    AddScreenManager();
    auto* go = engine::GameObject::Create("Camera");
    auto* cam = go->AddComponent<engine::Camera>();
    cam->isMain = true;
    auto* constrain = go->AddComponent<game::ConstrainAspect>();
    for (int update = 0; update < 3; ++update) {
        constrain->UpdateConstrained();
        EXPECT_NEAR(cam->rect.height, 225.0f / 300, 1e-5) << "update " << update;
        EXPECT_NEAR(cam->rect.y, 38.0f / 300, 1e-5) << "update " << update;
    }
}
