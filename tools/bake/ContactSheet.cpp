/*
 * Draws figure animations into a grid of cells and saves the grid as one PNG. Collect loads every
 * figure's rig and animation groups, picks the frames to show and draws each into a Picture.
 * WriteContactSheet sizes the grid from the number of pictures, then paints each one with its
 * pivot on the cell's floor line. Paint converts the bake's images to Cairo surfaces on the way.
 * Everything is collected first, because the sheet's size depends on the count.
 */
#include "tools/bake/ContactSheet.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "tools/bake/FigureBake.h"

namespace bake {

namespace fs = std::filesystem;

namespace {

// Cell measures in pixels at scale 0.6; WriteContactSheet enlarges them for bigger scales.
constexpr int kCellWidthAtPhoneSize = 210;
constexpr int kCellHeightAtPhoneSize = 190;
constexpr int kFloorAtPhoneSize = 150;  // the floor line's row in a cell
constexpr int kColumns = 8;

// The pivot serves the figure and its overlay, in canvas pixels with y up. The shadow image
// carries a pivot of its own.
struct Picture {
    std::string label;
    FigureFrameImages images;
    Point pivot;
};

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// Cairo wants premultiplied colour; the bake's images are straight.
Surface ToSurface(const Image& image) {
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height),
              cairo_surface_destroy);
    // Cairo requires a flush before its pixels are touched directly, and a mark_dirty afterwards
    // so that it notices the change.
    cairo_surface_flush(s.get());
    unsigned char* data = cairo_image_surface_get_data(s.get());
    // Rows may be padded, so they are stepped by Cairo's stride and not by width × 4.
    const int stride = cairo_image_surface_get_stride(s.get());
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.Pixel(x, y);
            const uint32_t a = p[3];
            // Adding 127 rounds to the nearest value instead of down: colour 200 at alpha 128
            // gives 25727 / 255 = 100.
            auto pre = [&](uint8_t c) { return (c * a + 127) / 255; };
            // ARGB32 is a native-endian 32-bit word with alpha in the top byte, so building it
            // with shifts works on either byte order.
            row[x] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
        }
    }
    cairo_surface_mark_dirty(s.get());
    return s;
}

// Paints `image` with its pivot (canvas pixels, y up) at the cell point (x, y).
void Paint(cairo_t* cr, const Image& image, Point pivot, double x, double y, double scale) {
    const Surface s = ToSurface(image);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    // The pivot counts up from the bottom but Cairo counts rows down: in an image 200 high, a
    // pivot at y = 20 lies on row 180. Coming after the scale, these offsets are in image pixels.
    cairo_set_source_surface(cr, s.get(), -pivot.x, -(image.height - pivot.y));
    cairo_paint(cr);
    cairo_restore(cr);
}

std::vector<Picture> Collect(const ContactSheetOptions& options) {
    std::vector<Picture> pictures;
    const fs::path figures = options.content / "figures";
    // No figures folder gives an empty list, which WriteContactSheet turns into its error.
    if (!fs::is_directory(figures)) return pictures;
    std::vector<fs::path> folders;
    for (const auto& e : fs::directory_iterator(figures)) {
        if (e.is_directory()) folders.push_back(e.path());
    }
    std::sort(folders.begin(), folders.end());
    for (const auto& folder : folders) {
        const Rig rig = LoadRig(folder / kRigFile);
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(folder)) {
            // The rig file sits among the animation groups and is also .json, so it is left out by
            // name.
            if (e.path().extension() == ".json" && e.path().filename() != kRigFile) {
                files.push_back(e.path());
            }
        }
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            const FigureGroup group = LoadFigureGroup(file, rig);
            for (const auto& a : group.animations) {
                if (!options.animation.empty() && a.name != options.animation) continue;
                const auto frames = InBetween(a);
                if (frames.empty()) continue;
                std::vector<int> shown;
                if (!options.animation.empty()) {
                    for (int i = 0; i < a.frames; ++i) shown.push_back(i);
                } else {
                    // Without events, an animation of 9 frames shows frame 4.
                    shown.push_back(a.events.empty() ? a.frames / 2 : a.events.begin()->first);
                }
                for (int i : shown) {
                    // "anim-walk" becomes "walk". The name needs at least five characters, or
                    // substr throws. In a strip of one animation the frame number replaces it.
                    std::string label = a.name.substr(5);  // without "anim-"
                    if (!options.animation.empty()) label = std::to_string(i);
                    pictures.push_back({label,
                                        DrawFigureFrame(rig, a, frames[static_cast<size_t>(i)], i),
                                        CanvasRig(rig, a).pivot});
                }
            }
        }
    }
    return pictures;
}

}  // namespace

int WriteContactSheet(const ContactSheetOptions& options) {
    const auto pictures = Collect(options);
    if (pictures.empty()) {
        throw std::runtime_error(options.animation.empty()
                                     ? options.content.string() + "/figures: no animations to show"
                                     : "no animation \"" + options.animation + "\" with frames");
    }
    const int count = static_cast<int>(pictures.size());
    const bool single = !options.animation.empty();
    // Cells grow with the scale (0.6 is phone size).
    const double grow = std::max(1.0, options.scale / 0.6);
    // A scale of 1.2 gives cells of 420 by 380. Below 0.6 the cells stay at 210 by 190, which
    // keeps room for the labels.
    const int cellWidth = static_cast<int>(std::lround(kCellWidthAtPhoneSize * grow));
    const int cellHeight = static_cast<int>(std::lround(kCellHeightAtPhoneSize * grow));
    const int floorRow = static_cast<int>(std::lround(kFloorAtPhoneSize * grow));
    const int columns = std::min(kColumns, count);
    // Rounds up: 10 pictures in 8 columns need 17 / 8 = 2 rows. The empty case has already thrown,
    // so columns is at least 1.
    const int rows = (count + columns - 1) / columns;
    Surface sheet(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, columns * cellWidth, rows * cellHeight),
        cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(sheet.get()), cairo_destroy);
    // A new ARGB32 surface is fully transparent, so the white background has to be painted.
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    cairo_select_font_face(cr.get(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr.get(), 10);
    for (int i = 0; i < count; ++i) {
        const Picture& p = pictures[static_cast<size_t>(i)];
        const double x0 = (i % columns) * cellWidth, y0 = (i / columns) * cellHeight;
        // Centred on what the figure covers, so a lying figure fits its cell too; in a strip of
        // one animation every frame keeps the same pivot, so sliding feet show.
        const Trimmed t = Trim(p.images.figure);
        // How far the visible figure's centre lies from the pivot, in image pixels. With 40
        // columns trimmed on the left, a width of 100 and the pivot at 70, it is 20, and at scale
        // 0.6 the pivot moves 12 pixels left of the cell's centre.
        const double middle = t.left + t.image.width * 0.5 - p.pivot.x;
        const double px = x0 + cellWidth * 0.5 - (single ? 0 : middle * options.scale);
        const double py = y0 + floorRow;
        cairo_save(cr.get());
        cairo_rectangle(cr.get(), x0, y0, cellWidth, cellHeight);
        // Keeps a wide figure from painting over its neighbours; the restore at the end of the
        // loop lifts the clip.
        cairo_clip(cr.get());
        cairo_set_source_rgb(cr.get(), 0.8, 0.8, 0.8);
        cairo_set_line_width(cr.get(), 1);
        // The half pixel centres the line on a row, so it stays one pixel thick and is not smeared
        // over two.
        cairo_move_to(cr.get(), x0 + 8, py + 0.5);
        cairo_line_to(cr.get(), x0 + cellWidth - 8, py + 0.5);
        cairo_stroke(cr.get());
        // Painted from back to front: shadow, figure, then the overlay if the frame has one.
        Paint(cr.get(), p.images.shadow.image, p.images.shadow.pivot, px, py, options.scale);
        Paint(cr.get(), p.images.figure, p.pivot, px, py, options.scale);
        if (p.images.overlay) Paint(cr.get(), *p.images.overlay, p.pivot, px, py, options.scale);
        cairo_text_extents_t extents;
        cairo_text_extents(cr.get(), p.label.c_str(), &extents);
        cairo_set_source_rgb(cr.get(), 0.1, 0.1, 0.1);
        cairo_move_to(cr.get(), x0 + (cellWidth - extents.width) / 2, y0 + cellHeight - 14);
        cairo_show_text(cr.get(), p.label.c_str());
        cairo_restore(cr.get());
    }
    cairo_surface_flush(sheet.get());
    // Cairo reports failures by status and does not throw, so a sheet surface that could not be
    // created is also caught here.
    if (cairo_surface_write_to_png(sheet.get(), options.file.string().c_str()) !=
        CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(options.file.string() + ": could not be written");
    }
    return count;
}

}  // namespace bake
