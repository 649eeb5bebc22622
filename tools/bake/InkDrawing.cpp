/*
 * Draws a frame by turning each shape into outline paths, displacing their points with the frame's
 * wobble, and filling and stroking them on a cairo canvas that is then converted to an Image.
 * Shapes are painted in list order, so later ones lie over earlier ones, and each path's fill goes
 * down before its ink. One Wobble, made from the drawing's seed and the frame number, serves both
 * the displacement and the line weights. Outline points, displaced points and weights are matched
 * by index, so none may be dropped or added on the way.
 */
#include "tools/bake/InkDrawing.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>

#include "tools/bake/Outline.h"
#include "tools/bake/Wobble.h"

namespace bake {

namespace {

// Open lines start and end a little thinner, as a pen set down and lifted.
constexpr double kTaperStart = 0.55;
// Counted in line weights so that thick lines taper over a longer stretch: a weight of 4 tapers
// over 10 units at each end.
constexpr double kTaperLengthInWeights = 2.5;

// Eases from 0 to 1 with a flat slope at both ends, so the taper meets the full weight without a
// visible kink. The clamp makes every point beyond the taper give exactly 1.
double Smoothstep(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Gives one width per path point: the first pass sums the distance along the line, the second
// applies the jitter and, on open paths, the taper. It expects the outline before displacement.
std::vector<double> LineWeights(const Path& path, const Shape& shape, const Drawing& drawing,
                                const Wobble& wobble) {
    const size_t n = path.points.size();
    std::vector<double> weights(n);
    std::vector<double> along(n, 0);
    for (size_t i = 1; i < n; ++i) {
        along[i] = along[i - 1] + std::hypot(path.points[i].x - path.points[i - 1].x,
                                             path.points[i].y - path.points[i - 1].y);
    }
    const double taperLength = shape.weight * kTaperLengthInWeights;
    for (size_t i = 0; i < n; ++i) {
        double w = shape.weight * wobble.WeightFactor(path.points[i], drawing.weightJitter);
        if (!path.closed && taperLength > 0) {
            // The nearer end decides. With weight 4, a point 5 units from an end is halfway
            // through the taper: 4 * (0.55 + 0.45 * 0.5) = 3.1 before jitter. A line shorter than
            // two tapers never reaches its full weight.
            const double fromEnd = std::min(along[i], along.back() - along[i]);
            w *= kTaperStart + (1 - kTaperStart) * Smoothstep(fromEnd / taperLength);
        }
        weights[i] = w;
    }
    return weights;
}

// A stroke of varying width as the union of round dabs and the quads between them, filled at
// once with the non-zero rule: every piece turns the same way, so overlaps never cancel and the
// edge is antialiased once, not once per piece.
void StrokeVarying(cairo_t* cr, const std::vector<Point>& points,
                   const std::vector<double>& weights, bool closed) {
    const size_t n = points.size();
    cairo_new_path(cr);
    for (size_t i = 0; i < n; ++i) {
        // Without a new sub-path, cairo_arc would draw a line from the previous dab to this one.
        cairo_new_sub_path(cr);
        cairo_arc(cr, points[i].x, points[i].y, weights[i] / 2, 0, 2 * std::numbers::pi);
    }
    // A closed line has one more segment, from the last point back to the first. An open one needs
    // at least one point, because n - 1 is unsigned.
    const size_t segments = closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        const Point a = points[i], b = points[(i + 1) % n];
        const double wa = weights[i] / 2, wb = weights[(i + 1) % n] / 2;
        const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
        // Points that coincide have no direction to divide by; their dabs already cover the spot.
        if (length < 1e-6) continue;
        const double nx = -dy / length, ny = dx / length;
        // a−n, b−n, b+n, a+n runs counter-clockwise like cairo_arc.
        cairo_move_to(cr, a.x - nx * wa, a.y - ny * wa);
        cairo_line_to(cr, b.x - nx * wb, b.y - ny * wb);
        cairo_line_to(cr, b.x + nx * wb, b.y + ny * wb);
        cairo_line_to(cr, a.x + nx * wa, a.y + ny * wa);
        cairo_close_path(cr);
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_fill(cr);
}

// Closes the outline with a straight edge even when the path is open, so an open shape can be
// filled too. Needs at least one point.
void FillPath(cairo_t* cr, const std::vector<Point>& points, const Color& color) {
    cairo_new_path(cr);
    cairo_move_to(cr, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
    cairo_close_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    cairo_fill(cr);
}

}  // namespace

Image DrawFrame(const Drawing& drawing, int frame) {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, drawing.width, drawing.height),
        cairo_surface_destroy);
    // Cairo reports a failed creation through the surface's status, not through a null pointer.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(drawing.file + ": cairo could not make a " +
                                 std::to_string(drawing.width) + "x" +
                                 std::to_string(drawing.height) + " canvas");
    }
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()),
                                                          cairo_destroy);
    // Sources are y up from the bottom-left corner; cairo's rows run down.
    cairo_translate(cr.get(), 0, drawing.height);
    // The translation has to come before the flip: on a canvas 100 high, y = 10 becomes -10 and
    // then row 90.
    cairo_scale(cr.get(), 1, -1);

    const Wobble wobble(drawing.seed, frame);
    for (const auto& shape : drawing.shapes) {
        for (auto& path : ShapeOutlines(shape)) {
            std::vector<Point> inked;
            inked.reserve(path.points.size());
            // Displaced once for both fill and stroke, so the ink stays on the edge of the colour.
            for (const auto& p : path.points) inked.push_back(wobble.Displace(p, shape.wobble));
            if (shape.fill) FillPath(cr.get(), inked, *shape.fill);
            if (shape.stroke) {
                StrokeVarying(cr.get(), inked, LineWeights(path, shape, drawing, wobble),
                              path.closed);
            }
        }
    }
    // Pending drawing must reach the pixel memory before it is read. The result is a copy, so it
    // outlives the surface.
    cairo_surface_flush(surface.get());
    return FromPremultipliedArgb32(cairo_image_surface_get_data(surface.get()), drawing.width,
                                   drawing.height, cairo_image_surface_get_stride(surface.get()));
}

}  // namespace bake
