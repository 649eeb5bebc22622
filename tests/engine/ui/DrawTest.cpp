// What the renderer is handed: overlay canvases after every camera, camera canvases in
// their camera's pass, hierarchy order as drawing order, and labels as one textured quad
// whose bitmap is made again only when something it shows changes.
#include <gtest/gtest.h>
#include "UITestSupport.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {

using engine::ui::Image;

class DrawTest : public UITest {
protected:
    // Built by a lambda called on the spot, because the object has to be created and placed before
    // its camera can be stored in the member.
    Camera* worldCamera = [] {
        auto* go = GameObject::Create("World camera");
        go->transform()->SetPosition({0, 0, -10});
        return go->AddComponent<Camera>();
    }();

    // Lists a pass's items in drawing order by object name, with "?" for an item that has no
    // renderer. A null pass gives an empty list, so an empty result alone does not prove that the
    // pass exists.
    static std::vector<std::string> ItemNames(const CameraPass* pass) {
        std::vector<std::string> out;
        if (pass)
            for (auto& item : pass->items)
                out.push_back(item.renderer ? item.renderer->gameObject()->name : "?");
        return out;
    }
    // Items do not own their vertices; each names a range in the frame's shared array. The bounds
    // are read from the last frame, so an item must be measured before another frame is run. An
    // item without vertices would give an inverted rectangle, from the starting values.
    static Rect VertexBounds(const DrawItem& item) {
        const auto& v = RenderSystem::current().lastFrame().vertices;
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (uint32_t i = item.firstVertex; i < item.firstVertex + item.vertexCount; ++i) {
            x0 = std::min(x0, v[i].position.x);
            y0 = std::min(y0, v[i].position.y);
            x1 = std::max(x1, v[i].position.x);
            y1 = std::max(y1, v[i].position.y);
        }
        return Rect::MinMax(x0, y0, x1, y1);
    }
};

TEST_F(DrawTest, OverlaysComeAfterTheCamerasInHierarchyOrder) {
    Canvas* canvas = OverlayCanvas();
    Image* a = ImageWidget("a", canvas->gameObject(), {100, 100}, {200, 100});
    a->color = {1, 0, 0, 1};
    ImageWidget("b", a->gameObject(), {10, 10}, {20, 20});
    ImageWidget("c", canvas->gameObject(), {0, 0}, {50, 50});
    // Made last but given −1, this canvas is drawn before the other one, so its full-screen image
    // lies beneath everything else.
    Canvas* later = OverlayCanvas("Later", -1);
    ImageWidget("under", later->gameObject(), {0, 0}, {1024, 768});
    Frame();

    const RenderFrame& frame = RenderSystem::current().lastFrame();
    ASSERT_EQ(frame.passes.size(), 2u);
    EXPECT_EQ(frame.passes[0].camera.get(), worldCamera);
    EXPECT_TRUE(frame.passes[0].items.empty());  // the world camera never sees overlays
    // The overlay pass comes second, after the world camera's. It has no clear colour, so what the
    // cameras drew stays visible behind the UI.
    const CameraPass* overlay = &frame.passes[1];
    EXPECT_EQ(overlay->camera.get(), UISystem::current().overlayCamera());
    EXPECT_FALSE(overlay->clearColor.has_value());
    // Within a canvas a parent comes before its children, and a whole branch before the next
    // sibling: "b" is inside "a" and so precedes "c".
    EXPECT_EQ(ItemNames(overlay), (std::vector<std::string>{"under", "a", "b", "c"}));
    const DrawItem& item = overlay->items[1];
    EXPECT_EQ(item.kind, DrawKind::Custom);
    EXPECT_EQ(item.color, (Color{1, 0, 0, 1}));
    // Overlay space is screen pixels.
    Rect r = VertexBounds(item);
    EXPECT_NEAR(r.x, 100, 1e-3);
    EXPECT_NEAR(r.y, 100, 1e-3);
    EXPECT_NEAR(r.width, 200, 1e-3);
    EXPECT_NEAR(r.height, 100, 1e-3);
}

TEST_F(DrawTest, ACameraCanvasIsDrawnByItsCameraOverItsView) {
    auto* go = GameObject::Create("GUI camera");
    // Away from the origin and from the world camera, so a canvas laid out around either of those
    // would miss this camera's view.
    go->transform()->SetPosition({50, 20, -10});
    auto* gui = go->AddComponent<Camera>();
    gui->orthographicSize = 2;
    gui->depth = 1;
    // Clears only bit 5, the layer that the canvas and its image are put on. The world camera's
    // pass must then stay empty.
    worldCamera->cullingMask = ~(1 << 5);
    Canvas* canvas = OverlayCanvas();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = gui;
    canvas->scaleFactor = 2;
    canvas->gameObject()->layer = 5;
    // The size is zero because the anchors set below span the whole canvas: the image is exactly
    // as large as the canvas, and its drawn bounds can be compared with the camera's view.
    Image* fill = ImageWidget("fill", canvas->gameObject(), {0, 0}, {0, 0});
    fill->gameObject()->layer = 5;
    auto* rt = fill->rectTransform();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    Frame();

    const RenderFrame& frame = RenderSystem::current().lastFrame();
    EXPECT_EQ(frame.passes.size(), 2u);  // no overlay camera without overlays
    EXPECT_EQ(UISystem::current().overlayCamera(), nullptr);
    EXPECT_TRUE(PassOf(worldCamera)->items.empty());
    ASSERT_EQ(ItemNames(PassOf(gui)), std::vector<std::string>{"fill"});
    Rect drawn = VertexBounds(PassOf(gui)->items[0]);
    Rect view = gui->visibleWorldRect();
    EXPECT_NEAR(drawn.x, view.x, 1e-3);
    EXPECT_NEAR(drawn.y, view.y, 1e-3);
    EXPECT_NEAR(drawn.width, view.width, 1e-3);
    EXPECT_NEAR(drawn.height, view.height, 1e-3);
    // A scale factor of 2 makes one canvas unit two pixels, so the canvas is half the screen's
    // width in its own units while still filling the view.
    EXPECT_NEAR(canvas->GetComponent<RectTransform>()->size().x, kScreenW / 2, 1e-3);

    // Its camera switched off, the canvas shows as an overlay.
    gui->SetEnabled(false);
    Frame();
    ASSERT_NE(UISystem::current().overlayCamera(), nullptr);
    EXPECT_EQ(ItemNames(PassOf(UISystem::current().overlayCamera())),
              std::vector<std::string>{"fill"});
}

TEST_F(DrawTest, ALabelIsOneQuadWithItsBitmapMadeAgainOnlyWhenNeeded) {
    Canvas* canvas = OverlayCanvas();
    auto* label = Widget("label", canvas->gameObject(), {10, 10}, {300, 100})->AddComponent<Text>();
    label->text = "Hello";
    label->color = {0, 0, 1, 1};
    Frame();
    const CameraPass* pass = PassOf(UISystem::current().overlayCamera());
    ASSERT_EQ(ItemNames(pass), std::vector<std::string>{"label"});
    EXPECT_EQ(pass->items[0].texture, label->texture());
    // Plain text takes its colour from the draw item, not from the bitmap. That is why the plain
    // colour case below needs no new bitmap.
    EXPECT_EQ(pass->items[0].color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(label->texture()->width(), label->bitmap().image.width());
    // Upper left: the text's top is the rectangle's top (10 + 100).
    EXPECT_NEAR(VertexBounds(pass->items[0]).yMax(), 110, 1e-3);

    struct Case {
        const char* what;
        std::function<void()> change;
        bool regenerates;
    };
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"plain colour",
         [&] {
             label->color = {1, 0, 0, 1};
         },
         false},
        {"text", [&] { label->text = "Hello there"; }, true},
        {"size", [&] { label->fontSize = 20; }, true},
        {"rectangle",
         [&] {
             label->rectTransform()->sizeDelta = {200, 100};
         },
         true},
        {"canvas scale", [&] { canvas->scaleFactor = 1.5f; }, true},
        {"alignment", [&] { label->alignment = TextAnchor::MiddleCenter; }, true},
        {"colour of tagged text", [&] { label->text = "<color=red>a</color>b"; }, true},
        {"tagged text's colour",
         [&] {
             label->color = {0, 1, 0, 1};
         },
         true},
    };
    // The changes add up from case to case, so their order matters. The last one recolours the
    // tagged text set just before it: there the label's colour is part of the bitmap, and the same
    // kind of change that cost nothing earlier now makes a new one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int before = label->generationCount();
        c.change();
        // Two frames for each change: the first may make the bitmap again, and the second must
        // not, so the count rises by exactly one or not at all.
        Frame();
        Frame();
        EXPECT_EQ(label->generationCount() - before, c.regenerates ? 1 : 0);
    }
    // Tagged text carries its colours: drawn untinted but for the alpha.
    EXPECT_EQ(PassOf(UISystem::current().overlayCamera())->items[0].color, (Color{1, 1, 1, 1}));
}

}  // namespace

namespace {
// Game code that walks allCameras() must find only its own camera, while the renderer's sorted
// list also holds the one that draws overlays.
TEST_F(UITest, TheOverlayCameraDrawsButIsNotAmongTheGamesCameras) {
    auto* world = engine::GameObject::Create("World Camera")->AddComponent<engine::Camera>();
    OverlayCanvas();
    Frame();
    auto cameras = engine::Camera::allCameras();
    ASSERT_EQ(cameras.size(), 1u);
    EXPECT_EQ(cameras[0], world);
    EXPECT_GE(engine::RenderSystem::current().SortedCameras().size(), 2u) << "it still draws";
}
}  // namespace
