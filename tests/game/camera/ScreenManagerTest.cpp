// Screen metrics: where the dpi comes from, the picture's size in inches, the small-screen
// rule at its boundary, and when the resolution events are raised.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "CameraTestSupport.h"
#include "engine/core/Application.h"

using cameratest::CameraTest;

// One row of the dpi table. An empty platform stands for a device that reports no dpi. The
// doOverride value only has an effect when manager is true, since it is a field of the
// ScreenManager that the row adds.
struct DpiCase {
    const char* name;
    std::optional<float> platform;
    bool manager;
    bool doOverride;
    bool development;
    float expected;
};

class PhysicalDpi : public CameraTest, public ::testing::WithParamInterface<DpiCase> {};

TEST_P(PhysicalDpi, ComesFromThePlatformTheOverrideOrTheFallback) {
    const DpiCase& c = GetParam();
    engine::Application::SetDevelopmentBuild(c.development);
    ReportDpi(c.platform);
    // The flag is written after the manager exists, so the override has to be looked up when the
    // dpi is asked for, not when the manager is created.
    if (c.manager) AddScreenManager()->doOverrideDpi = c.doOverride;
    EXPECT_FLOAT_EQ(game::ScreenManager::physicalDpi(), c.expected);
}

// A positive reported dpi wins with or without a manager (440, 326). Zero, negative and missing
// values fall back to 92 with a manager and to 72 without one. The override turns even a reported
// 440 into 458, but only in a development build.
INSTANTIATE_TEST_SUITE_P(
    Screen, PhysicalDpi,
    ::testing::Values(DpiCase{"Reported", 440.0f, true, false, true, 440},
                      DpiCase{"ZeroIsNotReported", 0.0f, true, false, true, 92},
                      DpiCase{"NegativeIsNotReported", -3.0f, true, false, true, 92},
                      DpiCase{"NotReported", std::nullopt, true, false, true, 92},
                      DpiCase{"NoManager", std::nullopt, false, false, true, 72},
                      DpiCase{"NoManagerButReported", 326.0f, false, false, true, 326},
                      DpiCase{"OverrideInDevelopment", 440.0f, true, true, true, 458},
                      DpiCase{"OverrideIgnoredInRelease", 440.0f, true, true, false, 440}),
    [](const auto& info) { return std::string(info.param.name); });

struct ScreenSizeCase {
    const char* name;
    int height;
    std::optional<float> dpi;
    float bigScreenSize;  // 0: the default
    bool small;
};

class SmallScreen : public CameraTest, public ::testing::WithParamInterface<ScreenSizeCase> {};

TEST_P(SmallScreen, IsAPictureLowerThanTheBigScreenSize) {
    const ScreenSizeCase& c = GetParam();
    // The width is twice the height, yet the expectations follow from the height over the dpi
    // alone.
    SetScreen(c.height * 2, c.height);
    ReportDpi(c.dpi);
    game::ScreenManager* sm = AddScreenManager();
    // A row with 0 keeps the manager's default, so the first three rows test that default and the
    // last two the limit of 2.5 inches.
    if (c.bigScreenSize > 0) sm->bigScreenSize = c.bigScreenSize;
    EXPECT_EQ(game::ScreenManager::IsSmallScreen(), c.small)
        << game::ScreenManager::physicalHeight() << " inches";
}

// Heights in inches: 1080 / 440 = 2.45 is small, 1536 / 264 = 5.82 is not, and 640 over the
// fallback of 92 gives 6.96. The comparison is strict: 250 / 100 = 2.5 equals the limit and counts
// as big, while 249 / 100 = 2.49 is small.
INSTANTIATE_TEST_SUITE_P(
    Screen, SmallScreen,
    ::testing::Values(ScreenSizeCase{"Phone", 1080, 440.0f, 0, true},
                      ScreenSizeCase{"Tablet", 1536, 264.0f, 0, false},
                      ScreenSizeCase{"DesktopWithoutDpi", 640, std::nullopt, 0, false},
                      ScreenSizeCase{"ExactlyTheBigSizeIsBig", 250, 100.0f, 2.5f, false},
                      ScreenSizeCase{"APixelLessIsSmall", 249, 100.0f, 2.5f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, ThePictureIsMeasuredInInches) {
    // The last argument is the dpi; 0 counts as not reported, so the manager's 92 applies: 640 /
    // 92 = 6.9565 and 960 / 92 = 10.4348.
    SetScreen(960, 640, 0);
    AddScreenManager();
    EXPECT_NEAR(game::ScreenManager::physicalHeight(), 6.9565f, 1e-4);
    EXPECT_NEAR(game::ScreenManager::physicalWidth(), 10.4348f, 1e-4);
    EXPECT_FLOAT_EQ(game::ScreenManager::screenRatio(), 1.5f);
}

TEST_F(CameraTest, AMainCameraCutByBarsIsMeasuredByItsPicture) {
    SetScreen(1000, 1000, 100);
    auto* cam = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    cam->isMain = true;
    // The camera draws the full width but only half the height, so at 100 dpi the picture is 1000
    // / 100 = 10 by 500 / 100 = 5 inches, not the screen's 10 by 10.
    cam->rect = {0, 0.25f, 1, 0.5f};
    EXPECT_FLOAT_EQ(game::ScreenManager::physicalHeight(), 5);
    EXPECT_FLOAT_EQ(game::ScreenManager::physicalWidth(), 10);
}

TEST_F(CameraTest, WithoutAScreenManagerTheQueriesStillAnswer) {
    SetScreen(400, 200);
    EXPECT_EQ(game::ScreenManager::instance(), nullptr);
    EXPECT_FLOAT_EQ(game::ScreenManager::physicalBigScreenSize(),
                    game::ScreenManager::iPhone6PlusSize);
    // 72 is the fallback used when there is neither a reported dpi nor a manager.
    EXPECT_FLOAT_EQ(game::ScreenManager::physicalHeight(), 200.0f / 72);
    EXPECT_FLOAT_EQ(game::ScreenManager::bigScreenScale(), 0.5555f);
    EXPECT_FLOAT_EQ(game::ScreenManager::smallScreenScale(), 1);
}

TEST_F(CameraTest, AScreenManagerMadeLaterIsFoundByTheQueries) {
    auto* go = engine::GameObject::Create("Screen");
    // The object stays inactive during setup, so defaultDpi is already 50 when the manager becomes
    // active and replaces the usual 92.
    go->SetActive(false);
    auto* sm = go->AddComponent<game::ScreenManager>();
    sm->defaultDpi = 50;
    go->SetActive(true);
    EXPECT_EQ(game::ScreenManager::instance(), sm);
    EXPECT_FLOAT_EQ(game::ScreenManager::physicalDpi(), 50);
}

TEST_F(CameraTest, ResolutionEventsComeOnCreationBeforeTheFirstFrameAndOnEachChange) {
    SetScreen(1024, 768);
    std::vector<std::string> heard;
    auto a = game::ScreenManager::OnResolutionChanged().Add([&] { heard.push_back("changed"); });
    auto b = game::ScreenManager::OnResolutionChangedLate().Add([&] { heard.push_back("late"); });
    auto count = [&] { return std::count(heard.begin(), heard.end(), std::string("changed")); };

    AddScreenManager();
    // Creation alone raises both events, the late one second, before any frame has run.
    EXPECT_EQ(heard, (std::vector<std::string>{"changed", "late"}));
    runtime.StepFrame();  // before the first frame, and the first frame sees a new size
    // One from creation plus two from the first step.
    EXPECT_EQ(count(), 3);
    runtime.StepFrames(5);
    // Frames with an unchanged size raise nothing.
    EXPECT_EQ(count(), 3);

    SetScreen(768, 1024);  // the device turned
    runtime.StepFrame();
    EXPECT_EQ(count(), 4);
    runtime.StepFrames(3);
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(heard.back(), "late");

    // The listeners capture the local vector by reference, while the events are reached through
    // static calls. They must be removed before the test returns, or a later event would write to
    // a vector that is gone.
    game::ScreenManager::OnResolutionChanged().Remove(a);
    game::ScreenManager::OnResolutionChangedLate().Remove(b);
}
