// A hanging cable through the real GLES3 renderer, headless: a thick ribbed ink line that
// sags between its two items. The picture goes to the test output folder.
#include <gtest/gtest.h>
#include "CableTestSupport.h"
#include "engine/render/Image.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/props/Line.h"
#include "support/TestWindow.h"

using namespace engine;

namespace cabletest {
namespace {

constexpr int kWidth = 640, kHeight = 360;

class CableScreenshotTest : public CableTest {
protected:
    static void SetUpTestSuite() { testsupport::TestWindow::Open(kWidth, kHeight); }
    static void TearDownTestSuite() { testsupport::TestWindow::Close(); }

    CableScreenshotTest() {
        camera->orthographicSize = 2.25f;  // 80 pixels a unit, as the drawings
        camera->backgroundColor = Color::White();
    }
    static Color32 At(const Image& image, int x, int y) {  // from the bottom-left
        return image.Pixel(x, image.height() - 1 - y);
    }
    static bool IsInk(Color32 c) { return c.r < 90 && c.g < 90 && c.b < 90; }
    static bool IsPaper(Color32 c) { return c.r > 240 && c.g > 240 && c.b > 240; }
    void Draw(GameObject* item, const char* sprite) {
        auto* r = item->AddComponent<SpriteRenderer>();
        r->sprite = RenderAssets::FindSprite(sprite);
        r->sortingLayerName = "Props";
    }
};

TEST_F(CableScreenshotTest, AHangingCableIsAThickRibbedInkLineFromItemToItem) {
    // The plug is drawn with its prongs to the right; the cable enters its stub.
    game::Cable* cable = MakeCable(
        {.curve = {{-3, 1}, {-1.5f, -0.8f}, {1.5f, -0.8f}, {2.7f, 1}}, .plugAnchor = {-0.6f, 0}});
    plug->SetBodyType(RigidbodyType2D::Static);
    // Tangents about half a link long: longer ones overshoot the hanging end links.
    cable->startTangentLength = cable->endTangentLength = 0.3f;
    Draw(anchor->gameObject(), "atlases/demo#socket_0");
    Draw(plug->gameObject(), "atlases/demo#plug_0");
    GameObject* go = cable->gameObject();
    auto* lineRenderer = go->AddComponent<LineRenderer>();
    lineRenderer->useWorldSpace = false;
    lineRenderer->SetWidth(0.3f);
    lineRenderer->textureMode = LineTextureMode::Stretch;
    auto material = std::make_shared<Material>(Shader::Sprite(), "cable");
    material->mainTexture = RenderAssets::FindTexture("atlases/cable.png");
    ASSERT_NE(material->mainTexture, nullptr);
    lineRenderer->material = material;
    go->AddComponent<game::Line>()->sortingLayer = "Default";  // under the items it enters
    runtime.StepSeconds(3);                                    // it falls and settles

    auto image = RenderSystem::current().ReadScreenPixels();
    ASSERT_TRUE(image.has_value());
    image->SavePng((testsupport::OutputDir() / "cable_hanging.png").string());

    // Across the cable at points along it: paper inside, ink at both edges and in the ribs.
    const std::vector<Vec3> drawn = cable->line->spline().GetDrawPoints(4);
    int crossings = 0, ribbed = 0;
    for (size_t i = 4; i + 4 < drawn.size(); i += 4) {
        Vec3 at = camera->WorldToScreenPoint(cable->transform()->TransformPoint(drawn[i]));
        const int x = int(at.x), y = int(at.y);
        int ink = 0, paper = 0;
        for (int dy = -20; dy <= 20; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                Color32 c = At(*image, x + dx, y + dy);
                ink += IsInk(c);
                paper += IsPaper(c);
            }
        crossings += ink > 20;
        ribbed += ink > 20 && paper > 20;
    }
    const int samples = int(drawn.size() / 4) - 1;
    EXPECT_GE(crossings, samples - 1) << "ink all along the cable";
    EXPECT_GE(ribbed, samples / 2) << "a paper body between ink edges and ribs, not a solid bar";
    // It sags: its middle hangs well below the items.
    Vec3 middle =
        camera->WorldToScreenPoint(cable->transform()->TransformPoint(drawn[drawn.size() / 2]));
    EXPECT_LT(middle.y, camera->WorldToScreenPoint({0, 0, 0}).y);
    // Paper above the cable, between the items.
    Vec3 above = camera->WorldToScreenPoint({0, 1.8f, 0});
    EXPECT_TRUE(IsPaper(At(*image, int(above.x), int(above.y))));
}

}  // namespace
}  // namespace cabletest
