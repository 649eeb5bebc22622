/*
 * Turns the JSON source of one sprite into a checked Drawing. LoadDrawing parses the file,
 * ParseDrawing reads the canvas and the drawing-wide settings, and ReadShape then turns each entry
 * of "shapes" into a Shape. The small readers above them convert one value each and report a bad
 * one through the field it came from. The drawing's "weight" and "wobble" must be read before the
 * shapes, because they are the fallbacks for shapes that set none of their own. Parsing ends at
 * the first fault.
 */
#include "tools/bake/Drawing.h"

#include <algorithm>

#include "tools/bake/Random.h"
#include "tools/bake/SourceField.h"

namespace bake {

namespace {

constexpr int kMaxCanvas = 2044;  // the largest sprite that still fits a padded 2048 page
// The upper bound for circle and arc radii and for the corner radius of a rect.
constexpr double kMaxCoordinate = 1e5;
constexpr int kMaxFrames = 24;

Point ReadPoint(const SourceField& field) {
    const auto [x, y] = field.Pair();
    return {x, y};
}

// The fallback stands in only for an absent key; a key that is present is read as a pair.
Point ReadPoint(const SourceField& parent, std::string_view key, Point fallback) {
    return parent.Has(key) ? ReadPoint(parent.At(key)) : fallback;
}

// Gives -1 for a character that is no hex digit, which ReadFill detects by its sign.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// An empty result means "none", which ReadShape treats the same as a missing "fill".
std::optional<Color> ReadFill(const SourceField& field) {
    const std::string text = field.String();
    if (text == "none") return std::nullopt;
    if (text == "ink") return Color{0, 0, 0, 1};
    if (text == "paper") return Color{1, 1, 1, 1};
    if (!text.empty() && text[0] == '#' && (text.size() == 7 || text.size() == 9)) {
        double channel[4] = {0, 0, 0, 1};
        bool valid = true;
        // Steps over the digit pairs at 1, 3, 5 and, for nine characters, 7, which land in
        // channels 0 to 3. "#ff8000" gives 1, 128/255 (about 0.5) and 0, and the alpha keeps its
        // preset 1.
        for (size_t i = 1; i + 1 < text.size(); i += 2) {
            const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
            valid = valid && hi >= 0 && lo >= 0;
            // A bad digit puts a meaningless number here, but `valid` is then false and the
            // channels are dropped.
            channel[(i - 1) / 2] = (hi * 16 + lo) / 255.0;
        }
        if (valid) return Color{channel[0], channel[1], channel[2], channel[3]};
    }
    field.Fail(
        "expected \"none\", \"ink\", \"paper\" or a colour \"#rrggbb\" / \"#rrggbbaa\", got \"" +
        text + "\"");
}

// Every point is read before the count is checked, so a malformed point is reported ahead of a
// list that is too short.
std::vector<Point> ReadPoints(const SourceField& field, size_t minimum) {
    std::vector<Point> points;
    for (size_t i = 0; i < field.Size(); ++i) points.push_back(ReadPoint(field[i]));
    if (points.size() < minimum) {
        field.Fail("expected at least " + std::to_string(minimum) + " points, got " +
                   std::to_string(points.size()));
    }
    return points;
}

ShapeType ReadType(const SourceField& field) {
    const std::string type = field.String();
    if (type == "circle") return ShapeType::Circle;
    if (type == "ellipse") return ShapeType::Ellipse;
    if (type == "rect") return ShapeType::Rect;
    if (type == "arc") return ShapeType::Arc;
    if (type == "polyline") return ShapeType::Polyline;
    if (type == "bezier") return ShapeType::Bezier;
    field.Fail("expected one of circle, ellipse, rect, arc, polyline, bezier, got \"" + type +
               "\"");
}

}  // namespace

// The type is read first because it decides which other fields are allowed and which geometry is
// required.
Shape ReadShape(const SourceField& field, double weight, double wobble) {
    Shape shape;
    shape.field = field.Path();
    shape.type = ReadType(field.At("type"));
    // Fields every shape takes, then the geometry of its type.
    const std::initializer_list<std::string_view> common = {
        "type", "fill", "stroke", "weight", "wobble", "repeat", "step", "turn", "around"};
    // Joins the common names with the type's own, so "radius" is known for a circle but not for a
    // rect.
    auto allow = [&](std::initializer_list<std::string_view> own) {
        std::vector<std::string_view> known(common);
        known.insert(known.end(), own);
        field.AllowOnly(known);
    };

    const double maxRadius = kMaxCoordinate;
    switch (shape.type) {
        case ShapeType::Circle: {
            allow({"center", "radius"});
            shape.center = ReadPoint(field.At("center"));
            const double r = field.At("radius").Number(0.5, maxRadius);
            shape.radii = {r, r};
            break;
        }
        case ShapeType::Ellipse:
            allow({"center", "radii", "rotation"});
            shape.center = ReadPoint(field.At("center"));
            shape.radii = ReadPoint(field.At("radii"));
            // Checked here because ReadPoint takes no range, unlike the Number call that bounds a
            // circle's radius.
            if (shape.radii.x < 0.5 || shape.radii.y < 0.5) {
                field.At("radii").Fail("expected both radii of at least 0.5 pixels");
            }
            shape.rotation = field.Number("rotation", 0, -3600, 3600);
            break;
        case ShapeType::Rect:
            allow({"center", "size", "corner", "rotation"});
            shape.center = ReadPoint(field.At("center"));
            shape.size = ReadPoint(field.At("size"));
            if (shape.size.x < 1 || shape.size.y < 1) {
                field.At("size").Fail("expected a width and height of at least 1 pixel");
            }
            shape.corner = field.Number("corner", 0, 0, maxRadius);
            // Two corners share each side: a corner of 10 needs a shorter side of at least 20, so
            // a 40 by 18 rect is refused.
            if (shape.corner * 2 > std::min(shape.size.x, shape.size.y)) {
                field.At("corner").Fail("is more than half the rectangle's shorter side");
            }
            shape.rotation = field.Number("rotation", 0, -3600, 3600);
            break;
        case ShapeType::Arc:
            allow({"center", "radius", "from", "to"});
            shape.center = ReadPoint(field.At("center"));
            shape.radii.x = shape.radii.y = field.At("radius").Number(0.5, maxRadius);
            shape.from = field.At("from").Number(-3600, 3600);
            shape.to = field.At("to").Number(-3600, 3600);
            // Only equal angles are refused; "to" may be smaller than "from", and 0 to 360 passes.
            if (shape.to == shape.from) field.At("to").Fail("equals \"from\": the arc is empty");
            break;
        case ShapeType::Polyline:
            allow({"points", "closed", "smooth"});
            shape.points = ReadPoints(field.At("points"), 2);
            shape.closed = field.Bool("closed", false);
            shape.smooth = field.Bool("smooth", false);
            break;
        case ShapeType::Bezier: {
            allow({"points", "closed"});
            shape.points = ReadPoints(field.At("points"), 4);
            // Each piece adds two controls and an end point to the start: 7 points are two pieces,
            // while 6 leave a remainder of 2 and fail. ReadPoints has already ensured at least 4,
            // so the subtraction cannot wrap.
            if ((shape.points.size() - 1) % 3 != 0) {
                field.At("points").Fail(
                    "expected a start point and three points per curve piece (4, 7, 10, ... "
                    "points), got " +
                    std::to_string(shape.points.size()));
            }
            shape.closed = field.Bool("closed", false);
            break;
        }
    }

    shape.fill = field.Has("fill") ? ReadFill(field.At("fill")) : std::nullopt;
    shape.stroke = field.Bool("stroke", true);
    if (!shape.stroke && !shape.fill) field.Fail("draws nothing: no fill and \"stroke\": false");
    // Has to follow the switch, which sets `closed`. An arc is refused a fill in every case, a
    // polyline or bezier only while it is open.
    if (shape.fill && (shape.type == ShapeType::Arc ||
                       ((shape.type == ShapeType::Polyline || shape.type == ShapeType::Bezier) &&
                        !shape.closed))) {
        field.At("fill").Fail("an open line cannot be filled (set \"closed\": true)");
    }
    shape.weight = field.Number("weight", weight, 0.5, 200);
    shape.wobble = field.Number("wobble", wobble, 0, 50);
    shape.repeat = field.Integer("repeat", 1, 1, 256);
    shape.step = ReadPoint(field, "step", {0, 0});
    shape.turn = field.Number("turn", 0, -360, 360);
    // Polylines and beziers read no "center", so without "around" their copies turn about the
    // origin, not about the middle of their points.
    shape.around = ReadPoint(field, "around", shape.center);
    return shape;
}

// The frame number is not checked against `frames`, and it is ignored when there is only one.
std::string Drawing::FrameName(int frame) const {
    return frames == 1 ? name : name + "_" + std::to_string(frame);
}

// `file` is kept for messages, while `name` becomes the sprite name and may also supply the seed.
Drawing ParseDrawing(const nlohmann::json& source, const std::string& file,
                     const std::string& name) {
    const SourceField root(source, file);
    root.AllowOnly(
        {"canvas", "pivot", "frames", "seed", "weight", "wobble", "weightJitter", "shapes"});
    Drawing drawing;
    drawing.file = file;
    drawing.name = name;
    const auto canvas = root.At("canvas");
    // The shape of the value is tested before it is indexed, so a wrong length is reported against
    // "canvas" as a whole.
    if (canvas.Value().is_array() && canvas.Value().size() == 2) {
        drawing.width = canvas[0].Integer(1, kMaxCanvas);
        drawing.height = canvas[1].Integer(1, kMaxCanvas);
    } else {
        canvas.Fail("expected [width, height] in pixels");
    }
    // Dividing by 2.0 keeps the half pixel: a width of 65 puts the default pivot at 32.5.
    drawing.pivot = ReadPoint(root, "pivot", {drawing.width / 2.0, drawing.height / 2.0});
    drawing.frames = root.Integer("frames", 1, 1, kMaxFrames);
    // Without a "seed" the name decides it, so renaming such a source can change its jitter.
    drawing.seed = root.Has("seed") ? static_cast<uint32_t>(root.At("seed").Integer(0, 1 << 30))
                                    : SeedFromName(name);
    drawing.weightJitter = root.Number("weightJitter", 0.15, 0, 0.9);
    const double weight = root.Number("weight", 4, 0.5, 200);
    const double wobble = root.Number("wobble", 1, 0, 50);

    const auto shapes = root.At("shapes");
    if (shapes.Size() == 0) shapes.Fail("is empty: a drawing needs at least one shape");
    for (size_t i = 0; i < shapes.Size(); ++i) {
        drawing.shapes.push_back(ReadShape(shapes[i], weight, wobble));
    }
    return drawing;
}

// The name is the file name without its folder and last extension: "props/tree.json" gives "tree".
Drawing LoadDrawing(const std::filesystem::path& file) {
    const auto source = SourceField::ParseFile(file);
    return ParseDrawing(source, file.string(), file.stem().string());
}

}  // namespace bake
