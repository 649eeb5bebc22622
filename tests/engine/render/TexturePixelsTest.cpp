// Textures made from files: their pixels are made when first asked for (or ahead, by the
// prefetch thread, within its budget), released once a backend has them and made again
// when asked once more; a file that breaks after its page was loaded is named once.
#include <gtest/gtest.h>
#include <atomic>
#include <fstream>
#include <iterator>
#include "RenderFixture.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/render/PixelPrefetch.h"
#include "engine/render/Texture.h"

using namespace engine;
using rendertest::AtlasSprite;

namespace {

// A source of w x h pixels of one colour that counts how often it was asked.
struct CountingSource {
    int width, height;
    std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);
    Texture::PixelSource Source() const {
        return [w = width, h = height, calls = calls] {
            ++*calls;
            return Image(w, h, Color32{10, 20, 30, 255});
        };
    }
};

class TexturePixelsTest : public RenderTest {
protected:
    TexturePixelsTest() {
        PixelPrefetch::WaitUntilIdle();
        PixelPrefetch::SetBudget(PixelPrefetch::kDefaultBudget);
    }
    ~TexturePixelsTest() override {
        PixelPrefetch::Clear();
        PixelPrefetch::SetBudget(PixelPrefetch::kDefaultBudget);
    }
};

TEST_F(TexturePixelsTest, PixelsAreMadeWhenAskedReleasedAndMadeAgain) {
    CountingSource made{8, 4};
    Texture t("page", 8, 4, made.Source());
    // Its size is known before any pixel is made.
    EXPECT_EQ(t.width(), 8);
    EXPECT_EQ(t.height(), 4);
    EXPECT_FALSE(t.pixelsInMemory());
    EXPECT_EQ(*made.calls, 0);

    EXPECT_EQ(t.image().Pixel(7, 3), (Color32{10, 20, 30, 255}));
    EXPECT_EQ(t.image().width(), 8);
    EXPECT_EQ(*made.calls, 1) << "made once, then kept";
    const uint32_t version = t.version();

    t.ReleasePixels();
    EXPECT_FALSE(t.pixelsInMemory());
    EXPECT_EQ(t.image().Pixel(0, 0), (Color32{10, 20, 30, 255}));
    EXPECT_EQ(*made.calls, 2);
    EXPECT_EQ(t.version(), version) << "the same pixels made again are no change";

    // Pixels set by code are kept: there is nothing to make them again from.
    t.SetImage(Image(2, 2, Color32{1, 2, 3, 4}));
    EXPECT_GT(t.version(), version);
    t.ReleasePixels();
    EXPECT_TRUE(t.pixelsInMemory());
    EXPECT_EQ(t.width(), 2);
    EXPECT_EQ(t.image().Pixel(1, 1), (Color32{1, 2, 3, 4}));
    EXPECT_EQ(*made.calls, 2);

    Texture plain("plain", Image(3, 3));
    plain.ReleasePixels();
    EXPECT_TRUE(plain.pixelsInMemory());
}

TEST_F(TexturePixelsTest, ASourceThatFailsOrGivesAnotherSizeIsAnErrorAndIsTriedAgain) {
    int calls = 0;
    Texture failing("atlases/broken.png", 4, 4, [&calls]() -> Image {
        if (++calls == 1) throw Error("cannot read image 'atlases/broken.png': bad zlib");
        return Image(4, 4);
    });
    try {
        failing.image();
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("atlases/broken.png"), std::string::npos);
    }
    EXPECT_FALSE(failing.pixelsInMemory());
    EXPECT_EQ(failing.image().width(), 4) << "the next ask tries again";

    Texture resized("atlases/resized.png", 4, 4, [] { return Image(5, 4); });
    try {
        resized.image();
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("'atlases/resized.png' was 4x4 pixels"),
                  std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("5x4"), std::string::npos) << e.what();
    }
}

TEST_F(TexturePixelsTest, ThePrefetchMakesQueuedPagesWithinItsBudget) {
    // Pages of 64 KiB; a budget of one page and a half holds one made page at a time.
    CountingSource first{128, 128}, second{128, 128}, third{128, 128};
    auto a = std::make_shared<Texture>("a", 128, 128, first.Source());
    auto b = std::make_shared<Texture>("b", 128, 128, second.Source());
    auto c = std::make_shared<Texture>("c", 128, 128, third.Source());
    auto plain = std::make_shared<Texture>("plain", Image(1, 1));
    PixelPrefetch::SetBudget(96 * 1024);
    for (const auto& t : {a, b, c, plain}) PixelPrefetch::Queue(t);
    PixelPrefetch::WaitUntilIdle();
    ASSERT_TRUE(a->pixelsInMemory());
    EXPECT_FALSE(b->pixelsInMemory()) << "beyond the budget";
    EXPECT_EQ(PixelPrefetch::bytesAhead(), 64u * 1024);

    // Handed to the backend once; asking for its pixels frees the budget for the next.
    EXPECT_EQ(PixelPrefetch::NextMade(), a);
    EXPECT_EQ(PixelPrefetch::NextMade(), nullptr);
    a->image();
    a->ReleasePixels();
    PixelPrefetch::WaitUntilIdle();
    EXPECT_TRUE(b->pixelsInMemory());
    EXPECT_FALSE(c->pixelsInMemory());

    // A page dropped before it was asked for frees its share as well.
    b.reset();
    PixelPrefetch::WaitUntilIdle();
    EXPECT_TRUE(c->pixelsInMemory());
    EXPECT_EQ(*first.calls + *second.calls + *third.calls, 3);
    c->image();
    EXPECT_EQ(PixelPrefetch::bytesAhead(), 0u);

    // A page made once and released is not made ahead again: only when asked for.
    a->ReleasePixels();
    PixelPrefetch::Queue(a);
    PixelPrefetch::WaitUntilIdle();
    EXPECT_FALSE(a->pixelsInMemory());
    EXPECT_EQ(*first.calls, 1);
}

TEST_F(TexturePixelsTest, SmallerPagesAreMadeFirst) {
    // A budget of one byte: a page is made only when nothing made ahead waits to be taken.
    PixelPrefetch::SetBudget(1);
    CountingSource blocking{16, 16}, large{256, 256}, small{64, 64};
    auto blocker = std::make_shared<Texture>("blocker", 16, 16, blocking.Source());
    PixelPrefetch::Queue(blocker);
    PixelPrefetch::WaitUntilIdle();
    ASSERT_TRUE(blocker->pixelsInMemory());

    auto big = std::make_shared<Texture>("big", 256, 256, large.Source());
    auto little = std::make_shared<Texture>("little", 64, 64, small.Source());
    PixelPrefetch::Queue(big);
    PixelPrefetch::Queue(little);
    PixelPrefetch::WaitUntilIdle();
    EXPECT_FALSE(big->pixelsInMemory());
    EXPECT_FALSE(little->pixelsInMemory());

    blocker->image();  // taken: the next page may go
    PixelPrefetch::WaitUntilIdle();
    EXPECT_TRUE(little->pixelsInMemory()) << "queued after the big one, made before it";
    EXPECT_FALSE(big->pixelsInMemory());
    little->image();
    PixelPrefetch::WaitUntilIdle();
    EXPECT_TRUE(big->pixelsInMemory());
}

class HeadlessPixelsTest : public TexturePixelsTest {
protected:
    HeadlessPixelsTest() {
        rendertest::WriteAtlas(data, "people", 32, 32, 10, {{"dot", 4, 4, 8, 8}});
        MakeCamera("Cam", {0, 0, -10}, 5);
    }
};

TEST_F(HeadlessPixelsTest, TheFirstDrawTakesAPagesPixelsAndLetsThemGo) {
    PixelPrefetch::SetBudget(0);  // nothing made ahead beyond one page
    SpriteRef dot = RenderAssets::FindSprite("atlases/people#dot");
    PixelPrefetch::WaitUntilIdle();
    MakeSprite("Dot", dot, {});
    const RenderFrame& frame = Draw();
    ASSERT_EQ(frame.drawCalls(), 1);
    EXPECT_EQ(frame.passes[0].items[0].texture, dot->texture());
    EXPECT_FALSE(dot->texture()->pixelsInMemory()) << "the backend has them, memory need not";
    EXPECT_EQ(PixelPrefetch::bytesAhead(), 0u);
    // Still readable, made again from the file.
    EXPECT_EQ(dot->texture()->image().Pixel(5, 5), (Color32{255, 255, 255, 255}));
}

TEST_F(HeadlessPixelsTest, APageWhoseFileBrokeAfterItsLoadIsNamedOnceAndTheFrameGoesOn) {
    PixelPrefetch::Clear();
    SpriteRef dot = RenderAssets::FindSprite("atlases/people#dot");
    PixelPrefetch::WaitUntilIdle();
    dot->texture()->ReleasePixels();
    // The header still says 32 x 32; the picture's data is gone.
    const std::string png = (data.path() / "atlases" / "people.png").string();
    std::string bytes;
    {
        std::ifstream in(png, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(bytes.size(), 40u);
    data.Write("atlases/people.png", bytes.substr(0, 40));
    ASSERT_EQ(Image::PngSize(png).width, 32);

    MakeSprite("Dot", dot, {});
    LogCapture log;
    ASSERT_EQ(Draw().drawCalls(), 1);
    Draw();
    const std::vector<std::string> errors = log.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << "named once, not every frame";
    EXPECT_NE(errors[0].find("people.png"), std::string::npos) << errors[0];
}

}  // namespace
