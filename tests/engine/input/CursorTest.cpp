/*
 * Checks which cursor is on show, a picture left to the renderer, one handed to the platform or
 * the platform's default, and what is logged when the platform refuses pictures. Each test that
 * needs a backend moves a fake one into the Cursor, which then owns it; a reference taken
 * beforehand reads the counts and is good only while that Cursor lives. Calls to Set drive
 * everything, and the log of the fixture shows the warnings.
 */
#include "engine/core/Error.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputSystem.h"
#include "support/EngineTest.h"

namespace {

using namespace engine;
using CursorTest = EngineTest;

std::shared_ptr<CursorImage> Arrow() {
    auto image = std::make_shared<CursorImage>();
    image->width = 4;
    image->height = 2;
    // Four bytes for each of the 4 x 2 pixels, 32 in all, which is the size that Set demands.
    image->rgba.assign(4 * 2 * 4, 255);
    return image;
}

// Stands in for a window system; refuses pictures when told to, as SDL's offscreen driver does.
struct FakeCursorBackend : CursorBackend {
    bool accepts = true;
    int images = 0, defaults = 0;
    bool systemShown = true;
    std::string platformName() const override { return "fake platform"; }
    // A refusal stops at the first operand and leaves the count alone. Otherwise the count is
    // raised first, so it is at least 1 and reads as true.
    bool SetImage(const CursorImage&, Vec2) override { return accepts && ++images; }
    void SetDefault() override { ++defaults; }
    void ShowSystemCursor(bool show) override { systemShown = show; }
};

TEST_F(CursorTest, ASoftwareCursorIsLeftToTheRendererAndHidesTheSystemOne) {
    auto owned = std::make_unique<FakeCursorBackend>();
    FakeCursorBackend& backend = *owned;
    Cursor cursor(std::move(owned));
    auto arrow = Arrow();
    cursor.Set(arrow, {1, 0}, CursorMode::ForceSoftware);
    EXPECT_EQ(cursor.softwareImage(), arrow.get());
    EXPECT_EQ(cursor.hotspot(), Vec2(1, 0));
    EXPECT_FALSE(backend.systemShown);
    EXPECT_EQ(backend.images, 0);

    cursor.Set(arrow, {1, 0}, CursorMode::Auto);
    EXPECT_EQ(cursor.softwareImage(), nullptr);
    EXPECT_TRUE(backend.systemShown);
    EXPECT_EQ(backend.images, 1);

    // Compared with the count at this point, so default cursors set by earlier calls do not
    // matter.
    int defaults = backend.defaults;
    cursor.Set(nullptr, {}, CursorMode::Auto);
    EXPECT_EQ(backend.defaults, defaults + 1);
    EXPECT_TRUE(backend.systemShown);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(CursorTest, APlatformWithoutCursorPicturesWarnsOnceAndGoesOn) {
    auto owned = std::make_unique<FakeCursorBackend>();
    owned->accepts = false;
    Cursor cursor(std::move(owned));
    cursor.Set(Arrow(), {0, 0}, CursorMode::Auto);
    cursor.Set(Arrow(), {1, 1}, CursorMode::Auto);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "fake platform cannot show cursor pictures"));

    // No window system at all (headless): the same, once.
    Cursor headless;
    headless.Set(Arrow(), {0, 0}, CursorMode::Auto);
    headless.Set(Arrow(), {0, 0}, CursorMode::Auto);
    // Each Cursor warns for itself: two refusals by the headless one add a single warning, taking
    // the total from 1 to 2.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(CursorTest, ACursorImageOfTheWrongSizeIsAnError) {
    auto broken = Arrow();
    // Width and height still say 4 x 2, so the mismatch can only be found by comparing them with
    // the byte count.
    broken->rgba.resize(5);
    try {
        InputSystem::current().cursor().Set(broken, {}, CursorMode::Auto);
        ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("4x2 pixels needs 32 bytes of RGBA, got 5"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
