// The real GLES3 renderer, headless (SDL's offscreen driver on Mesa): what a person would
// see on the screen. Every picture is also written to the test output folder.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include "RenderFixture.h"
#include "engine/platform/Window.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/gles3/Gles3Backend.h"
#include "support/TestWindow.h"

using namespace engine;
using rendertest::AtlasSprite;

namespace {

constexpr int kWidth = 160, kHeight = 120;
const Color32 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

class ScreenshotTest : public EngineTest {
protected:
    static void SetUpTestSuite() { testsupport::TestWindow::Open(kWidth, kHeight); }
    static void TearDownTestSuite() { testsupport::TestWindow::Close(); }

    ScreenshotTest() {
        DataPaths::SetRoots({data.path()});
        ProjectSettings::Reload();
        RenderAssets::ClearCache();
        Shader::ClearGlobals();
        // "flag": 8 x 4 visible pixels (red left, blue right) of a 12 x 8 drawing, trimmed
        // 2 left, 2 right and 4 at the top; pivot in the middle of the drawing.
        // "white": 16 x 16 pixels, 4 x 4 units.
        rendertest::WriteAtlas(
            data, "page", 64, 64, 4,
            {{"flag", 2, 2, 8, 4, 2, 0, 2, 4, 0.5f, 0.5f, kRed, kBlue}, {"white", 20, 20, 16, 16}});
        render = &RenderSystem::current();
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
        camera->transform()->SetPosition({0, 0, -10});
        camera->orthographicSize = 3;  // 20 pixels per unit on the 120-pixel-high window
        camera->backgroundColor = Color::White();
    }
    ~ScreenshotTest() override { Shader::ClearGlobals(); }

    SpriteRenderer* Put(const std::string& name, const char* sprite, Vec3 position) {
        auto* r = GameObject::Create(name)->AddComponent<SpriteRenderer>();
        r->sprite = RenderAssets::FindSprite(std::string("atlases/page#") + sprite);
        r->transform()->SetPosition(position);
        return r;
    }
    // Draws a frame through the whole loop and reads it back; keeps the picture.
    Image Shoot(const std::string& name) {
        runtime.StepFrame();
        std::optional<Image> image = render->ReadScreenPixels();
        EXPECT_TRUE(image.has_value());
        if (!image) return {};
        image->SavePng((testsupport::OutputDir() / ("render_" + name + ".png")).string());
        return *image;
    }
    static bool SamePicture(const Image& a, const Image& b) {
        return a.width() == b.width() && a.height() == b.height() &&
               std::equal(a.data(), a.data() + size_t(a.width()) * a.height() * 4, b.data());
    }
    // A pixel by screen coordinates (from the bottom-left corner).
    static Color32 At(const Image& image, Vec3 screen) {
        int x = static_cast<int>(std::floor(screen.x)), y = static_cast<int>(std::floor(screen.y));
        return image.Pixel(x, image.height() - 1 - y);
    }
    static bool Near(Color32 a, Color32 b, int tolerance = 3) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
    }
    // The screen rectangle of pixels that are not white, within a search rectangle.
    static PixelRect Coloured(const Image& image, PixelRect search) {
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
        for (int y = search.y; y < search.y + search.height; ++y)
            for (int x = search.x; x < search.x + search.width; ++x)
                if (!Near(At(image, {x + 0.5f, y + 0.5f, 0}), kWhite, 10)) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        return x1 < 0 ? PixelRect{} : PixelRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
    // Where the camera puts a rectangle of world space, in whole pixels.
    PixelRect OnScreen(const Rect& world) const {
        Vec3 a = camera->WorldToScreenPoint({world.x, world.y, 0});
        Vec3 b = camera->WorldToScreenPoint({world.xMax(), world.yMax(), 0});
        return {static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)),
                static_cast<int>(std::lround(b.x - a.x)), static_cast<int>(std::lround(b.y - a.y))};
    }
    static std::string Show(const PixelRect& r) {
        return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " +
               std::to_string(r.width) + ", " + std::to_string(r.height) + ")";
    }

    testsupport::TempDir data;
    RenderSystem* render = nullptr;
    Camera* camera = nullptr;
};

TEST_F(ScreenshotTest, DrawsWithTheGpuBackendIntoTheWindow) {
    ASSERT_NE(dynamic_cast<Gles3Backend*>(&render->backend()), nullptr);
    EXPECT_EQ(render->targetSize(), (PixelSize{kWidth, kHeight}));
    EXPECT_NE(static_cast<Gles3Backend&>(render->backend()).deviceDescription().find("OpenGL ES 3"),
              std::string::npos);
}

TEST_F(ScreenshotTest, SpritesAppearWhereTheCameraPutsThemAndMirroredOnesFaceTheOtherWay) {
    SpriteRenderer* flag = Put("Flag", "flag", {-2, 1, 0});
    SpriteRenderer* mirrored = Put("Mirrored", "flag", {2, -1, 0});
    mirrored->transform()->SetLocalScale({-1, 1, 1});
    Image shot = Shoot("sprites");
    ASSERT_FALSE(shot.empty());

    // Only the trimmed pixels show, exactly where the camera maps the sprite's bounds.
    Rect local = flag->sprite->bounds();
    PixelRect expected = OnScreen({local.x - 2, local.y + 1, local.width, local.height});
    PixelRect found = Coloured(shot, {0, 50, 80, 40});
    EXPECT_EQ(found, expected) << "found " << Show(found) << ", expected " << Show(expected);
    EXPECT_EQ(expected, (PixelRect{20, 60, 40, 20}));
    EXPECT_TRUE(Near(At(shot, {30, 70, 0}), kRed));
    EXPECT_TRUE(Near(At(shot, {50, 70, 0}), kBlue));

    // Mirrored about its pivot at (2, -1): the same rectangle reflected, red on the right.
    PixelRect mirroredFound = Coloured(shot, {80, 0, 80, 60});
    EXPECT_EQ(mirroredFound, (PixelRect{100, 20, 40, 20})) << Show(mirroredFound);
    EXPECT_TRUE(Near(At(shot, {110, 30, 0}), kBlue));
    EXPECT_TRUE(Near(At(shot, {130, 30, 0}), kRed));

    // Everything else is the camera's background.
    EXPECT_TRUE(Near(At(shot, {5, 5, 0}), kWhite));
    EXPECT_TRUE(Near(At(shot, {80, 60, 0}), kWhite));
}

TEST_F(ScreenshotTest, LaterLayersAndOrdersCoverEarlierOnes) {
    SpriteRenderer* red = Put("Red", "white", {0, 0, 0});
    SpriteRenderer* green = Put("Green", "white", {0.5f, 0, 0});
    red->color = {1, 0, 0, 1};
    green->color = {0, 1, 0, 1};
    red->sortingOrder = 1;
    // They overlap between x = -1.5 and 2 (four units wide each, centred on their pivots).
    Vec3 overlap = camera->WorldToScreenPoint({0.25f, 0, 0});
    EXPECT_TRUE(Near(At(Shoot("order_red_on_top"), overlap), kRed));
    red->sortingOrder = 0;
    green->sortingOrder = 1;
    EXPECT_TRUE(Near(At(Shoot("order_green_on_top"), overlap), Color32{0, 255, 0, 255}));
}

TEST_F(ScreenshotTest, DrawingOnlyWhenReadShowsTheLastFrameBuiltAsDrawingEveryFrameDoes) {
    SpriteRenderer* square = Put("Square", "white", {-1, 0, 0});
    render->SetDrawOnlyWhenRead(true);
    square->color = {0, 1, 0, 1};
    runtime.StepFrame();  // built, never looked at
    square->color = {0, 0, 1, 1};
    square->transform()->SetPosition({1, 0, 0});
    Image whenRead = Shoot("when_read_blue");
    std::optional<Image> again = render->ReadScreenPixels();

    render->SetDrawOnlyWhenRead(false);
    square->color = {1, 0, 0, 1};
    square->transform()->SetPosition({-1, 0, 0});
    Image redLeft = Shoot("every_frame_red");
    square->color = {0, 0, 1, 1};
    square->transform()->SetPosition({1, 0, 0});
    Image everyFrame = Shoot("every_frame_blue");

    ASSERT_FALSE(everyFrame.empty());
    ASSERT_FALSE(whenRead.empty());
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(Near(At(redLeft, camera->WorldToScreenPoint({-2.5f, 0, 0})), kRed));
    EXPECT_TRUE(Near(At(everyFrame, camera->WorldToScreenPoint({2.5f, 0, 0})), kBlue));
    EXPECT_TRUE(SamePicture(whenRead, everyFrame)) << "the last frame built, as it was built";
    EXPECT_TRUE(SamePicture(*again, whenRead));
}

TEST_F(ScreenshotTest, ASecondCameraDrawsOnlyInsideItsViewportRectangle) {
    Put("Flag", "flag", {-2, 1, 0});
    Camera* right = GameObject::Create("Right")->AddComponent<Camera>();
    right->transform()->SetPosition({-2, 0.5f, -10});
    right->orthographicSize = 1.5f;  // 40 pixels per unit
    right->rect = {0.5f, 0, 0.5f, 1};
    right->depth = 1;
    right->backgroundColor = {0, 1, 0, 1};
    Image shot = Shoot("viewport");
    ASSERT_FALSE(shot.empty());

    // The second camera clears only its own rectangle: the first one's picture stays.
    EXPECT_TRUE(Near(At(shot, {10, 10, 0}), kWhite));
    EXPECT_TRUE(Near(At(shot, {78, 110, 0}), kWhite));
    EXPECT_TRUE(Near(At(shot, {82, 110, 0}), Color32{0, 255, 0, 255}));
    // The flag through each camera: the first shows it small on the left; the second,
    // centred on it, shows it twice as big in the right half.
    EXPECT_TRUE(Near(At(shot, {30, 70, 0}), kRed));
    EXPECT_TRUE(Near(At(shot, right->WorldToScreenPoint({-2.5f, 0.5f, 0})), kRed));
    EXPECT_TRUE(Near(At(shot, right->WorldToScreenPoint({-1.5f, 0.5f, 0})), kBlue));
    Vec3 centre = right->WorldToScreenPoint({-2, 0.5f, 0});
    EXPECT_NEAR(centre.x, 120, 1e-3);
    EXPECT_NEAR(centre.y, 60, 1e-3);
}

TEST_F(ScreenshotTest, TheInvertedPictureIsTheNegative) {
    Put("Flag", "flag", {-2, 1, 0})->color = {1, 1, 1, 0.5f};
    Put("Mirrored", "flag", {2, -1, 0})->transform()->SetLocalScale({-1, 1, 1});
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->positions = {{-3, -2, 0}, {0, -1, 0}, {3, -2.5f, 0}};
    line->SetWidth(0.3f);
    line->SetColor({0.2f, 0.6f, 0.4f, 0.8f});
    Image plain = Shoot("plain");

    // What a scene does on inversion: the background turns black, "_Invert" goes to 1.
    camera->backgroundColor = Color::Black();
    Shader::SetGlobalFloat("_Invert", 1);
    Image inverted = Shoot("inverted");
    ASSERT_FALSE(plain.empty());
    ASSERT_FALSE(inverted.empty());

    int wrong = 0, coloured = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Color32 a = plain.Pixel(x, y), b = inverted.Pixel(x, y);
            Color32 negative{static_cast<uint8_t>(255 - a.r), static_cast<uint8_t>(255 - a.g),
                             static_cast<uint8_t>(255 - a.b), 255};
            if (!Near(b, negative)) ++wrong;
            if (!Near(a, kWhite, 10)) ++coloured;
        }
    EXPECT_EQ(wrong, 0) << "pixels that are not the negative of the plain picture";
    EXPECT_GT(coloured, 1500) << "the scene must have drawn something to invert";

    // A camera that does not honour "_Invert" shows the plain picture.
    camera->honoursInvert = false;
    camera->backgroundColor = Color::White();
    Image ignoring = Shoot("not_honouring_invert");
    for (int y = 0; y < kHeight; y += 7)
        for (int x = 0; x < kWidth; x += 7)
            ASSERT_TRUE(Near(ignoring.Pixel(x, y), plain.Pixel(x, y)));
}

TEST_F(ScreenshotTest, LinesAndParticlesAreDrawnWhereTheirPointsAre) {
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->positions = {{-4, -2, 0}, {4, -2, 0}};
    line->SetWidth(0.5f);
    line->SetColor(Color::Black());
    auto* ps = GameObject::Create("Dots")->AddComponent<ParticleSystem>();
    ps->simulationSpace = ParticleSimulationSpace::World;
    ps->Pause();
    Particle dot;
    dot.position = {3, 2, 0};
    dot.size = 0.5f;
    dot.color = {1, 0, 1, 1};
    ps->SetParticles(std::span<const Particle>(&dot, 1));
    Image shot = Shoot("line_and_particles");
    ASSERT_FALSE(shot.empty());

    EXPECT_TRUE(Near(At(shot, camera->WorldToScreenPoint({0, -2, 0})), Color32{0, 0, 0, 255}));
    EXPECT_TRUE(Near(At(shot, camera->WorldToScreenPoint({0, -2.2f, 0})), Color32{0, 0, 0, 255}));
    EXPECT_TRUE(Near(At(shot, camera->WorldToScreenPoint({0, -2.4f, 0})), kWhite));
    EXPECT_TRUE(Near(At(shot, camera->WorldToScreenPoint({3, 2, 0})), Color32{255, 0, 255, 255}));
    EXPECT_TRUE(Near(At(shot, camera->WorldToScreenPoint({3.4f, 2, 0})), kWhite));
}

TEST_F(ScreenshotTest, ALinesTextureRepeatsAsMainTexSTSays) {
    // Red | blue, sampled without blending, repeating along the line.
    Image stripes(2, 1);
    stripes.SetPixel(0, 0, kRed);
    stripes.SetPixel(1, 0, kBlue);
    auto material = std::make_shared<Material>(Shader::Sprite(), "stripes");
    material->mainTexture = std::make_shared<Texture>("stripes", std::move(stripes),
                                                      TextureFilter::Point, TextureWrap::Repeat);
    auto* line = GameObject::Create("Cable")->AddComponent<LineRenderer>();
    line->positions = {{-4, 0, 0}, {4, 0, 0}};
    line->SetWidth(1);
    line->material = material;
    const float xs[] = {-3, -1, 1, 3};

    // Stretched once over the line: red on the left half, blue on the right.
    Image once = Shoot("line_texture_once");
    const Color32 want1[] = {kRed, kRed, kBlue, kBlue};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(At(once, camera->WorldToScreenPoint({xs[i], 0, 0})), want1[i])) << xs[i];

    // Twice, as a cable's tiling parameter asks: red, blue, red, blue.
    MaterialPropertyBlock block;
    block.SetVector("_MainTex_ST", {2, 1, 0, 0});
    line->SetPropertyBlock(block);
    Image twice = Shoot("line_texture_twice");
    const Color32 want2[] = {kRed, kBlue, kRed, kBlue};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(At(twice, camera->WorldToScreenPoint({xs[i], 0, 0})), want2[i])) << xs[i];
}

TEST_F(ScreenshotTest, TheMaskShaderDrawsOnlyInsideTheMasksSquare) {
    SpriteRenderer* square = Put("Square", "white", {0, 0, 0});  // 4 x 4 units
    square->color = Color::Black();
    square->material = std::make_shared<Material>(Shader::SpriteMask(), "mask");
    // The mask's square: x from 0 to 2, y from -2 to 2.
    MaterialPropertyBlock block;
    block.SetMatrix("_MaskTransformInverse", Matrix4::TRS({1, 0, 0}, 0, {2, 4, 1}).Inverse());
    square->SetPropertyBlock(block);
    Image shot = Shoot("mask");
    ASSERT_FALSE(shot.empty());

    const Color32 black{0, 0, 0, 255};
    EXPECT_TRUE(Near(At(shot, camera->WorldToScreenPoint({1, 0, 0})), black));
    EXPECT_TRUE(Near(At(shot, camera->WorldToScreenPoint({1.5f, 1.5f, 0})), black));
    EXPECT_TRUE(Near(At(shot, camera->WorldToScreenPoint({-1, 0, 0})), kWhite));
    EXPECT_TRUE(Near(At(shot, camera->WorldToScreenPoint({-0.2f, -1.8f, 0})), kWhite));
}

TEST_F(ScreenshotTest, ScreenshotFilesKeepStraightAlphaAndTheRightWayUp) {
    camera->backgroundColor = {1, 0, 0, 0.5f};
    Put("Flag", "flag", {-2, 1, 0});
    runtime.StepFrame();
    std::string path = (testsupport::OutputDir() / "render_screenshot_file.png").string();
    ASSERT_TRUE(render->SaveScreenshot(path));
    Image file = Image::LoadPng(path);
    ASSERT_EQ(file.width(), kWidth);
    ASSERT_EQ(file.height(), kHeight);
    // Where only the half-transparent background is: red, not premultiplied to dark red.
    EXPECT_TRUE(Near(At(file, {5, 5, 0}), Color32{255, 0, 0, 128}, 2));
    // The flag stays in the upper left, red half left of the blue one.
    EXPECT_TRUE(Near(At(file, {30, 70, 0}), kRed));
    EXPECT_TRUE(Near(At(file, {50, 70, 0}), kBlue));
    // Read again later, the frame is the same (the backend draws it again after showing).
    runtime.StepFrame();
    std::optional<Image> again = render->ReadScreenPixels();
    ASSERT_TRUE(again);
    EXPECT_TRUE(Near(At(*again, {30, 70, 0}), kRed));
}

}  // namespace
