// A drawing source: one sprite of an atlas page, described as shapes and strokes in ink, in
// canvas pixels with y up from the bottom-left corner (as the game's animation pixels are).
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bake {

struct Point {
    double x = 0;
    double y = 0;
};

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
};

enum class ShapeType { Circle, Ellipse, Rect, Arc, Polyline, Bezier };

struct Shape {
    ShapeType type = ShapeType::Circle;
    std::string field;  // "shapes[3]", for messages

    Point center;
    Point radii;                // circle: both the radius; ellipse: x and y radius
    Point size;                 // rect
    double corner = 0;          // rect corner radius
    double rotation = 0;        // degrees, counter-clockwise, about `center`
    double from = 0;            // arc start, degrees counter-clockwise from +x
    double to = 360;            // arc end
    std::vector<Point> points;  // polyline; bezier as p0 c c p1 c c p2 ...
    bool closed = false;
    bool smooth = false;  // polyline through its points as a smooth curve

    std::optional<Color> fill;
    bool stroke = true;
    double weight = 4;  // line weight in pixels
    double wobble = 1;  // jitter amplitude in pixels

    // Copies of the shape: copy i is moved by i * step and turned by i * turn about `around`.
    int repeat = 1;
    Point step;
    double turn = 0;
    Point around;
};

struct Drawing {
    std::string file;
    std::string name;
    int width = 0;
    int height = 0;
    Point pivot;     // canvas pixels, y up
    int frames = 1;  // boil frames: name_0 .. name_{frames-1}; one frame keeps the name
    uint32_t seed = 0;
    double weightJitter = 0.15;  // relative variation of the line weight along a stroke
    std::vector<Shape> shapes;

    // The sprite name of one boil frame.
    std::string FrameName(int frame) const;
};

class SourceField;

// One shape of a source, with the drawing's default line weight and wobble; throws SourceError
// naming the field. Figure rigs read their props with it too.
Shape ReadShape(const SourceField& field, double weight, double wobble);

// Throws SourceError naming the file and the field of the first fault.
Drawing ParseDrawing(const nlohmann::json& source, const std::string& file,
                     const std::string& name);
Drawing LoadDrawing(const std::filesystem::path& file);

}  // namespace bake
