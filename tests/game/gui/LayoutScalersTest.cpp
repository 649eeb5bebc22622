// The layout scalers: canvas scale by screen height and size, elements for small screens,
// elements pinned to world points, the version label and platform-dependent elements.
#include <gmock/gmock.h>
#include <string>
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/DataPaths.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/headless/HeadlessBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/camera/ScreenManager.h"
#include "game/core/Game.h"
#include "game/gui/CanvasScalers.h"
#include "game/gui/GUIFollow.h"
#include "game/gui/PlatformDependent.h"
#include "game/gui/SmallScreenScalers.h"
#include "game/gui/UIVersionString.h"
#include "support/EngineTest.h"

using engine::GameObject;

namespace {

// Puts each layout component on a small hand-built object and reads back what it wrote there: a
// scale factor, a local scale, a rect size, a font size, anchors, or whether the object still
// exists. The screen-dependent scalers take their input from the headless target and the dpi
// source, so Screen has to run before the frame or the Follow call under test. The dpi source, the
// platform kind and the data roots are set through static calls and would carry over into later
// tests, which is why the destructor puts them back.
class LayoutScalersTest : public EngineTest {
protected:
    LayoutScalersTest() { GameObject::Create("Game")->AddComponent<game::Game>(); }
    ~LayoutScalersTest() override {
        game::ScreenManager::SetPlatformDpiSource({});
        engine::Platform::OverrideKind(std::nullopt);
        testsupport::UseBuildData();
    }
    // Pixels and dpi belong together, since the physical size is one divided by the other: 768 /
    // 400 = 1.92 inches. The source is called after this method has returned, so it holds its own
    // copy of dpi.
    void Screen(int w, int h, float dpi) {
        engine::RenderSystem::current().headless()->SetTargetSize({w, h});
        game::ScreenManager::SetPlatformDpiSource([dpi] { return std::optional<float>(dpi); });
    }
};

TEST_F(LayoutScalersTest, ACanvasWithoutACameraScalesByTheScreenHeightAndItsPhysicalSize) {
    struct Case {
        int height;
        float dpi;
        float scale;
    };
    // 768 pixels at 400 dpi is under 2 inches: a phone, shown at the designed size.
    // 1280 pixels at 100 dpi is a desktop: 0.5555 × 1280 / 640.
    for (const Case& c : {Case{768, 400, 1.0f}, Case{1536, 800, 2.0f}, Case{1280, 100, 1.111f}}) {
        // The width stays at 1000, so only height and dpi decide. 1536 at 800 dpi is again 1.92
        // inches, and its doubled height doubles the scale; 1280 / 640 = 2 and 0.5555 × 2 = 1.111.
        Screen(1000, c.height, c.dpi);
        GameObject* go = GameObject::Create("Canvas");
        auto* canvas = go->AddComponent<engine::ui::Canvas>();
        go->AddComponent<game::AutoCanvasScale>();
        runtime.StepFrame();
        EXPECT_NEAR(canvas->scaleFactor, c.scale, 1e-4) << c.height << " pixels at " << c.dpi;
        // Goes before the next case, so that each screen is measured with one canvas.
        engine::DestroyImmediate(go);
    }
}

TEST_F(LayoutScalersTest, SmallScreensGetTheirOwnScaleSizesAndFontSizes) {
    Screen(1000, 768, 400);
    GameObject* go = GameObject::Create("Element");
    engine::ui::RectTransform::Ensure(go);
    auto* text = go->AddComponent<engine::ui::Text>();
    auto* half = go->AddComponent<game::HalfItemSizeOnSmallScreens>();
    half->useForSize = half->useForText = true;
    half->smallScreenSize = {50, 20};
    half->normalScreenSize = {100, 40};
    // Exactly between 22 and 23, which tells rounding to even from rounding a half up.
    half->smallTextSize = 22.5f;
    half->normalTextSize = 45;
    go->AddComponent<game::AutoRectScale>();
    runtime.StepFrame();
    EXPECT_EQ(go->transform()->localScale(), engine::Vec3(0.8f, 0.8f, 0.8f));
    EXPECT_EQ(go->GetComponent<engine::ui::RectTransform>()->rect().width, 50);
    EXPECT_EQ(text->fontSize, 22) << "22.5 rounds to the even 22";
    // The same element now meets a 12.8 inch screen. One frame has to be enough to change it, so
    // the components cannot settle their values once at the start.
    Screen(1000, 1280, 100);
    runtime.StepFrame();
    EXPECT_EQ(go->transform()->localScale(), engine::Vec3(1, 1, 1));
    EXPECT_EQ(go->GetComponent<engine::ui::RectTransform>()->rect().height, 40);
    EXPECT_EQ(text->fontSize, 45);
}

TEST_F(LayoutScalersTest, AFollowerIsPinnedToItsTargetAndToTheEdgeWhenTheTargetIsOutOfView) {
    Screen(1000, 500, 100);
    GameObject* camObject = GameObject::Create("Camera");
    camObject->transform()->SetPosition({0, 0, -10});
    auto* cam = camObject->AddComponent<engine::Camera>();
    cam->isMain = true;
    cam->orthographicSize = 5;  // 20 × 10 units seen
    GameObject* target = GameObject::Create("Target");
    GameObject* bubble = GameObject::Create("Bubble");
    auto* rect = engine::ui::RectTransform::Ensure(bubble);
    auto* follow = bubble->AddComponent<game::GUIFollow>();
    follow->target = target->transform();
    follow->followTop = follow->followBottom = follow->followLeft = follow->followRight = true;

    // The view runs from -10 to 10 across and from -5 to 5 upwards, so the anchor is (5 + 10) / 20
    // = 0.75 and (2.5 + 5) / 10 = 0.75.
    target->transform()->SetPosition({5, 2.5f, 0});
    follow->Follow();
    EXPECT_NEAR(rect->anchorMin.x, 0.75f, 1e-4);
    EXPECT_NEAR(rect->anchorMax.y, 0.75f, 1e-4);
    // Unclamped this would give (40 + 10) / 20 = 2.5 and (-30 + 5) / 10 = -2.5. With all four edge
    // flags on, it is held at 1 and 0, the lower right corner.
    target->transform()->SetPosition({40, -30, 0});
    follow->Follow();
    EXPECT_EQ(rect->anchorMin, engine::Vec2(1, 0));
    EXPECT_EQ(rect->anchorMax, engine::Vec2(1, 0));
}

TEST_F(LayoutScalersTest, TheVersionShowsAtMostTenCharactersOfTheBuildsRevision) {
    testsupport::TempDir dir;
    // The fresh directory has no commit.txt yet, which is the case that shows 0.
    engine::DataPaths::SetRoots({dir.path()});
    std::string version = engine::Platform::applicationVersion();
    EXPECT_EQ(game::UIVersionString::VersionText(), version + " / 0") << "no revision";
    // The line break at the end must not reach the label. The file is rewritten between calls, so
    // VersionText has to read it anew.
    dir.Write("text/commit.txt", "abc1234\n");
    EXPECT_EQ(game::UIVersionString::VersionText(), version + " / abc1234");
    dir.Write("text/commit.txt", "0123456789ab");
    EXPECT_EQ(game::UIVersionString::VersionText(), version + " / 0123456789");
}

TEST_F(LayoutScalersTest, PlatformDependentElementsGoWhereTheyDoNotBelong) {
    struct Case {
        game::PlatformDependentMode mode;
        std::vector<engine::PlatformKind> platforms;
        bool kept;
    };
    using K = engine::PlatformKind;
    // An empty list is the edge case: included in no platform means removed, excluded from none
    // means kept. The other two rows list the platform that is set below.
    const Case cases[] = {
        {game::PlatformDependentMode::IncludeIn, {}, false},
        {game::PlatformDependentMode::ExcludeIn, {}, true},
        {game::PlatformDependentMode::IncludeIn, {K::Android, K::LinuxPlayer}, true},
        {game::PlatformDependentMode::ExcludeIn, {K::LinuxPlayer}, false},
    };
    engine::Platform::OverrideKind(K::LinuxPlayer);
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("Quit");
        // Stays inactive until mode and platforms are filled in, so that the component starts with
        // its final settings.
        go->SetActive(false);
        auto* p = go->AddComponent<game::PlatformDependent>();
        p->mode = c.mode;
        p->platforms = c.platforms;
        // go must not be used once the object is destroyed; the Ref can still be asked, and then
        // tests false.
        engine::Ref<GameObject> ref = go;
        go->SetActive(true);
        runtime.StepFrame();
        EXPECT_EQ(static_cast<bool>(ref), c.kept) << static_cast<int>(c.mode) << " " << c.platforms.size();
        if (ref) engine::DestroyImmediate(ref.get());
    }
    GameObject* go = GameObject::Create("Button");
    go->SetActive(false);
    auto* label = go->AddComponent<engine::ui::Text>();
    auto* p = go->AddComponent<game::PlatformDependent>();
    // The platform is still LinuxPlayer and the list names only Android. The mode is left at its
    // default, and since the label goes, that default has to act as IncludeIn.
    p->platforms = {K::Android};
    p->targetComponent = label;
    engine::Ref<engine::ui::Text> labelRef = label;
    go->SetActive(true);
    runtime.StepFrame();
    EXPECT_FALSE(labelRef) << "only the named component goes";
    EXPECT_TRUE(go->activeSelf());
}

}  // namespace
