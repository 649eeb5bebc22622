// Cairo's premultiplied pixels must reach the PNG as straight RGBA, and trimming must keep the
// border arithmetic the renderer relies on: untrimmed = trimmed + both borders.
#include <gtest/gtest.h>

#include <cairo.h>

#include "tools/bake/Image.h"

namespace bake {
namespace {

// Small pictures built in memory check two image steps: turning cairo's premultiplied pixels into
// straight RGBA, and cutting transparent borders off a picture. The first test paints three pixels
// through cairo and compares the converted bytes; the second sets alpha bytes directly, trims, and
// compares the four border widths with a table. The tests share no state.
TEST(Image, UnpremultipliesCairoPixelsIntoStraightRgba) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3, 1);
    cairo_t* cr = cairo_create(surface);
    const double colours[3][4] = {{1, 0.5, 0, 0.5}, {0.2, 0.4, 1, 1}, {0, 0, 0, 0}};
    for (int x = 0; x < 3; ++x) {
        cairo_rectangle(cr, x, 0, 1, 1);
        cairo_set_source_rgba(cr, colours[x][0], colours[x][1], colours[x][2], colours[x][3]);
        // SOURCE stores colour and alpha as given instead of blending them over the surface. It
        // must be set before the fill, which does the drawing.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_fill(cr);
    }
    // Cairo may hold back drawing, so the surface is flushed before its bytes are read directly.
    cairo_surface_flush(surface);
    // The stride goes along because cairo may pad its rows. The image is read after the surface is
    // destroyed, so it must hold its own pixels.
    const Image image = FromPremultipliedArgb32(cairo_image_surface_get_data(surface), 3, 1,
                                                cairo_image_surface_get_stride(surface));
    cairo_destroy(cr);
    cairo_surface_destroy(surface);

    const int expected[3][4] = {{255, 128, 0, 128}, {51, 102, 255, 255}, {0, 0, 0, 0}};
    for (int x = 0; x < 3; ++x) {
        for (int c = 0; c < 4; ++c) {
            // Green 0.5 at alpha 0.5 is stored as about 64; 64 × 255 / 128 is 127.5, so rounding
            // can land one off 128.
            EXPECT_NEAR(image.Pixel(x, 0)[c], expected[x][c], 1)
                << "pixel " << x << " channel " << c;
        }
    }
}

struct TrimCase {
    const char* name;
    int width, height;
    std::vector<std::pair<int, int>> inked;  // (column, row from the top)
    // Widths of the transparent borders. In the 8 rows of the first case the lowest ink is on row
    // 2, so bottom is 8 - 1 - 2 = 5.
    int left, bottom, right, top;
};

TEST(Image, TrimRemovesTransparentBordersOnEachSide) {
    // With nothing inked, the full width counts as left and the full height as bottom, which
    // leaves a trimmed image of 0 × 0 and keeps both sums below true.
    const TrimCase cases[] = {
        {"block off centre", 10, 8, {{2, 1}, {4, 2}}, 2, 5, 5, 1},
        {"one corner pixel", 6, 5, {{5, 4}}, 5, 0, 0, 4},
        {"whole image", 3, 3, {{0, 0}, {2, 2}}, 0, 0, 0, 0},
        {"nothing inked", 4, 3, {}, 4, 3, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image image(c.width, c.height);
        for (auto [x, y] : c.inked) image.Pixel(x, y)[3] = 200;
        const Trimmed t = Trim(image);
        EXPECT_EQ(t.left, c.left);
        EXPECT_EQ(t.bottom, c.bottom);
        EXPECT_EQ(t.right, c.right);
        EXPECT_EQ(t.top, c.top);
        EXPECT_EQ(t.left + t.image.width + t.right, c.width);
        EXPECT_EQ(t.top + t.image.height + t.bottom, c.height);
        if (!c.inked.empty()) {
            // The trimmed image starts at the first inked row and column.
            EXPECT_EQ(t.image.Pixel(c.inked[0].first - c.left, c.inked[0].second - c.top)[3], 200);
        }
    }
}

}  // namespace
}  // namespace bake
