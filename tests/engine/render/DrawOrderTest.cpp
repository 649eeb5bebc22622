// What a camera draws and in which order: sorting layer, then order in layer, then depth;
// layers a camera does not see; batches by texture page and parameters.
#include <gtest/gtest.h>
#include "RenderFixture.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace {

class DrawOrderTest : public RenderTest {
protected:
    DrawOrderTest() {
        ProjectSettings settings;
        settings.layers = {"Default", "Hidden"};
        settings.sortingLayers = {"Back", "Default", "Front"};
        ProjectSettings::Set(settings);
        camera = MakeCamera("Cam", {0, 0, -10}, 5);
    }
    SpriteRef MakePageSprite(const std::string& page) {
        auto texture = std::make_shared<Texture>(page, Image(8, 8, {255, 255, 255, 255}));
        return Sprite::FromTexture(texture, 8);
    }
    SpriteRenderer* Put(const std::string& name, const char* layer, int order, float z) {
        SpriteRenderer* r = MakeSprite(name, sprite, {0, 0, z});
        r->sortingLayerName = layer;
        r->sortingOrder = order;
        return r;
    }
    Camera* camera;
    SpriteRef sprite = MakePageSprite("page");
};

TEST_F(DrawOrderTest, SortsByLayerThenOrderThenDepth) {
    struct Case {
        const char* name;
        const char* layer;
        int order;
        float z;
    };
    // Made in an order that matches none of the keys.
    const Case cases[] = {
        {"front", "Front", -5, 5},        {"near default", "Default", 0, -1},
        {"far default", "Default", 0, 3}, {"default order 2", "Default", 2, 9},
        {"back", "Back", 10, -5},         {"default order -1", "Default", -1, -9},
    };
    for (const Case& c : cases) Put(c.name, c.layer, c.order, c.z);

    const CameraPass& pass = Draw().passes.at(0);
    EXPECT_EQ(Order(pass), (std::vector<std::string>{"back", "default order -1", "far default",
                                                     "near default", "default order 2", "front"}));
    // The keys are those of the project's layer list and the distance from the camera.
    EXPECT_EQ(pass.items[0].key.layer, 0);
    EXPECT_EQ(pass.items[5].key.layer, 2);
    EXPECT_FLOAT_EQ(pass.items[2].key.depth, 13);
}

TEST_F(DrawOrderTest, AnUnknownSortingLayerIsReportedOnceAndDrawsInDefault) {
    Put("stray", "Foreground", 0, 0);
    Put("front", "Front", 0, 0);
    Put("default", "Default", 1, 0);
    Draw();
    Draw();
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "stray"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Foreground'"));
    EXPECT_EQ(Order(Draw().passes.at(0)), (std::vector<std::string>{"stray", "default", "front"}));
}

TEST_F(DrawOrderTest, CamerasDrawOnlyTheLayersInTheirCullingMask) {
    Put("seen", "Default", 0, 0);
    SpriteRenderer* hidden = Put("hidden", "Default", 1, 0);
    hidden->gameObject()->layer = 1;
    camera->cullingMask = ~(1 << 1);
    EXPECT_EQ(Order(Draw().passes.at(0)), (std::vector<std::string>{"seen"}));
    camera->cullingMask = 1 << 1;
    EXPECT_EQ(Order(Draw().passes.at(0)), (std::vector<std::string>{"hidden"}));
}

TEST_F(DrawOrderTest, DisabledOrInactiveOrOffScreenRenderersAreNotDrawn) {
    SpriteRenderer* disabled = Put("disabled", "Default", 0, 0);
    SpriteRenderer* inactive = Put("inactive", "Default", 0, 0);
    SpriteRenderer* away = Put("away", "Default", 0, 0);
    Put("empty", "Default", 0, 0)->sprite = nullptr;
    Put("drawn", "Default", 0, 0);
    disabled->SetEnabled(false);
    inactive->gameObject()->SetActive(false);
    away->transform()->SetPosition({50, 0, 0});
    EXPECT_EQ(Order(Draw().passes.at(0)), (std::vector<std::string>{"drawn"}));
    disabled->SetEnabled(true);
    EXPECT_EQ(Draw().passes.at(0).items.size(), 2u);
}

TEST_F(DrawOrderTest, SpritesOfOnePageBatchIntoOneDrawCall) {
    for (int i = 0; i < 2000; ++i)
        Put("s" + std::to_string(i), "Default", 0, 0)
            ->transform()
            ->SetPosition(
                {static_cast<float>(i % 40) * 0.2f - 4, static_cast<float>(i / 40) * 0.2f - 5, 0});
    const RenderFrame& frame = Draw();
    EXPECT_EQ(frame.passes.at(0).items.size(), 2000u);
    EXPECT_EQ(frame.drawCalls(), 1);
    EXPECT_EQ(frame.passes[0].batches[0].indexCount, 2000u * 6);
}

TEST_F(DrawOrderTest, BatchesBreakWhereThePageOrTheParametersChange) {
    SpriteRef other = MakePageSprite("other page");
    // Same keys: the ties are grouped by page, so two pages make two batches.
    Put("a1", "Default", 0, 0);
    MakeSprite("b1", other, {})->sortingOrder = 0;
    Put("a2", "Default", 0, 0);
    MakeSprite("b2", other, {})->sortingOrder = 0;
    EXPECT_EQ(Draw().drawCalls(), 2);

    // Interleaved by order, the pages alternate and every sprite is a batch of its own.
    int order = 0;
    for (Renderer* r : render->renderers()) r->sortingOrder = order++;
    EXPECT_EQ(Draw().drawCalls(), 4);

    for (Renderer* r : render->renderers()) {
        r->sortingOrder = 0;
        static_cast<SpriteRenderer*>(r)->sprite = sprite;
    }
    EXPECT_EQ(Draw().drawCalls(), 1);
    // Parameters of their own keep a renderer out of its neighbours' batch; the sort does
    // not move it among equal keys, so one in the middle splits the run in three.
    MaterialPropertyBlock block;
    block.SetColor("_Color", {1, 0, 0, 1});
    for (Renderer* r : render->renderers())
        if (r->gameObject()->name == "b1") r->SetPropertyBlock(block);
    EXPECT_EQ(Draw().drawCalls(), 3);
}

}  // namespace
