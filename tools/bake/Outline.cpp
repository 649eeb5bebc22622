/*
 * Turns a shape into paths of closely spaced points, so that a line can be bent point by point.
 * Each shape type first produces its own points, with curves sampled at about the outline spacing;
 * Densify then splits the gaps that are still too long, and the result is copied, turned and
 * shifted for each repeat. Angles are in degrees and run counter-clockwise with y up. A closed
 * path does not repeat its first point at the end, so whoever walks it has to join the last point
 * to the first.
 */
#include "tools/bake/Outline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bake {

namespace {

constexpr double kPi = std::numbers::pi;

Point Rotate(Point p, Point about, double degrees) {
    // Unrotated points are returned untouched, free of rounding errors.
    if (degrees == 0) return p;
    const double a = degrees * kPi / 180.0, c = std::cos(a), s = std::sin(a);
    const double dx = p.x - about.x, dy = p.y - about.y;
    return {about.x + dx * c - dy * s, about.y + dx * s + dy * c};
}

double Distance(Point a, Point b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// At least one piece even for a length of zero, so callers can divide by the result. If the
// spacing were 4, a length of 10 would give 3 pieces.
int Pieces(double length) {
    return std::max(1, static_cast<int>(std::ceil(length / kOutlineSpacing)));
}

// Ellipse and circle points, counter-clockwise from +x.
std::vector<Point> EllipsePoints(const Shape& s) {
    const double a = s.radii.x, b = s.radii.y;
    const double h = (a - b) * (a - b) / ((a + b) * (a + b));
    // Ramanujan's approximation of the perimeter; for a circle h is 0 and it is exactly 2πr. The
    // radii must not both be zero, since h divides by their sum.
    const double perimeter = kPi * (a + b) * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h)));
    // The minimum of 12 keeps tiny circles round.
    const int n = std::max(12, Pieces(perimeter));
    std::vector<Point> points;
    for (int i = 0; i < n; ++i) {
        // Steps are even in angle, not in length, so a long ellipse has wider gaps along its flat
        // sides; Densify splits those later.
        const double t = 2 * kPi * i / n;
        points.push_back(Rotate({s.center.x + a * std::cos(t), s.center.y + b * std::sin(t)},
                                s.center, s.rotation));
    }
    return points;
}

// Includes both end points, hence n + 1 points. When toDeg is below fromDeg the arc runs
// clockwise.
std::vector<Point> ArcPoints(Point center, double radius, double fromDeg, double toDeg) {
    const double from = fromDeg * kPi / 180, to = toDeg * kPi / 180;
    const int n = Pieces(std::abs(to - from) * radius);
    std::vector<Point> points;
    for (int i = 0; i <= n; ++i) {
        const double t = from + (to - from) * i / n;
        points.push_back({center.x + radius * std::cos(t), center.y + radius * std::sin(t)});
    }
    return points;
}

std::vector<Point> RectPoints(const Shape& s) {
    const double hw = s.size.x / 2, hh = s.size.y / 2, r = s.corner;
    const Point c = s.center;
    std::vector<Point> points;
    if (r <= 0) {
        points = {
            {c.x + hw, c.y - hh}, {c.x + hw, c.y + hh}, {c.x - hw, c.y + hh}, {c.x - hw, c.y - hh}};
    } else {
        // Corners counter-clockwise from the bottom right, each a quarter arc.
        const Point corners[4] = {{c.x + hw - r, c.y - hh + r},
                                  {c.x + hw - r, c.y + hh - r},
                                  {c.x - hw + r, c.y + hh - r},
                                  {c.x - hw + r, c.y - hh + r}};
        for (int i = 0; i < 4; ++i) {
            // The first arc goes from -90 to 0 degrees, from the bottom edge to the right edge,
            // and each next one starts 90 degrees on. The straight sides are just the gaps between
            // arcs.
            auto arc = ArcPoints(corners[i], r, -90 + 90 * i, 90 * i);
            points.insert(points.end(), arc.begin(), arc.end());
        }
    }
    for (auto& p : points) p = Rotate(p, c, s.rotation);
    return points;
}

// The curve passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only set the direction there.
// For the values 0, 0, 10, 10 the middle is 5.
Point CatmullRom(Point p0, Point p1, Point p2, Point p3, double t) {
    const double t2 = t * t, t3 = t2 * t;
    auto f = [&](double a, double b, double c, double d) {
        return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 +
                      (-a + 3 * b - 3 * c + d) * t3);
    };
    return {f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y)};
}

std::vector<Point> SmoothPoints(const std::vector<Point>& knots, bool closed) {
    const int n = static_cast<int>(knots.size());
    // Supplies the neighbours beyond the ends. A closed line wraps around, with the second modulo
    // for negative indices: -1 of 4 knots becomes 3. An open line repeats its end knot.
    auto knot = [&](int i) {
        if (closed) return knots[((i % n) + n) % n];
        return knots[std::clamp(i, 0, n - 1)];
    };
    std::vector<Point> points;
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        // The curve is usually longer than the straight distance between its knots, so 20% is
        // added.
        const int pieces = Pieces(Distance(knot(i), knot(i + 1)) * 1.2);
        // Stops short of the segment's end, because the next segment begins with that same knot;
        // an open line gets its last knot after the loop.
        for (int k = 0; k < pieces; ++k) {
            points.push_back(CatmullRom(knot(i - 1), knot(i), knot(i + 1), knot(i + 2),
                                        static_cast<double>(k) / pieces));
        }
    }
    if (!closed) points.push_back(knots.back());
    return points;
}

// Neighbouring curves share an end point, so 4 points make one curve and 7 make two. Points left
// over that do not complete a curve are not drawn.
std::vector<Point> BezierPoints(const std::vector<Point>& p) {
    std::vector<Point> points{p[0]};
    for (size_t i = 0; i + 3 < p.size(); i += 3) {
        const Point a = p[i], b = p[i + 1], c = p[i + 2], d = p[i + 3];
        // The path through the control points is never shorter than the curve, so this gives
        // enough pieces.
        const int pieces = Pieces(Distance(a, b) + Distance(b, c) + Distance(c, d));
        for (int k = 1; k <= pieces; ++k) {
            const double t = static_cast<double>(k) / pieces, u = 1 - t;
            const double wa = u * u * u, wb = 3 * u * u * t, wc = 3 * u * t * t, wd = t * t * t;
            points.push_back({wa * a.x + wb * b.x + wc * c.x + wd * d.x,
                              wa * a.y + wb * b.y + wc * c.y + wd * d.y});
        }
    }
    return points;
}

// Splits long segments so that no two neighbours are further apart than the spacing; the
// given points (corners) are kept.
Path Densify(const std::vector<Point>& points, bool closed) {
    Path path;
    path.closed = closed;
    std::vector<Point> source = points;
    // A source that already returns to its start would otherwise yield the same point twice at the
    // seam.
    if (closed && source.size() > 1 && Distance(source.front(), source.back()) < 1e-9)
        source.pop_back();
    const size_t n = source.size();
    const size_t segments = closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        const Point a = source[i], b = source[(i + 1) % n];
        const int pieces = Pieces(Distance(a, b));
        for (int k = 0; k < pieces; ++k) {
            const double t = static_cast<double>(k) / pieces;
            path.points.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
    }
    if (!closed) path.points.push_back(source.back());
    return path;
}

}  // namespace

std::vector<Path> ShapeOutlines(const Shape& shape) {
    std::vector<Point> points;
    bool closed = true;
    switch (shape.type) {
        case ShapeType::Circle:
        case ShapeType::Ellipse:
            points = EllipsePoints(shape);
            break;
        case ShapeType::Rect:
            points = RectPoints(shape);
            break;
        case ShapeType::Arc:
            // Arcs are circular: only the x radius is used.
            points = ArcPoints(shape.center, shape.radii.x, shape.from, shape.to);
            closed = false;
            break;
        case ShapeType::Polyline:
            points = shape.smooth ? SmoothPoints(shape.points, shape.closed) : shape.points;
            closed = shape.closed;
            break;
        case ShapeType::Bezier:
            points = BezierPoints(shape.points);
            closed = shape.closed;
            break;
    }
    const Path base = Densify(points, closed);
    std::vector<Path> copies;
    for (int i = 0; i < shape.repeat; ++i) {
        Path copy = base;
        for (auto& p : copy.points) {
            // Each copy starts from the base, is turned about `around` first and shifted
            // afterwards, so the turn does not bend the step. With turn 30 and step (5, 0), copy 2
            // is turned 60 degrees and then moved 10 to the right; copy 0 is the base itself.
            p = Rotate(p, shape.around, shape.turn * i);
            p.x += shape.step.x * i;
            p.y += shape.step.y * i;
        }
        copies.push_back(std::move(copy));
    }
    return copies;
}

}  // namespace bake
