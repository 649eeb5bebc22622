// The values a designer field accepts beyond its type, given where the field is declared:
//   r.Field("drag", &Rigidbody2D::drag_, FieldRange::AtLeast(0))
//    .Field("velocity", &Rigidbody2D::velocity_, FieldRange::Within(kMaxSpeed))
// Every number of the value is held to it (both of a vector, each of a list), wherever the
// field is read from data: scene and template loading, overrides, assets and tools/check
// alike, with the same error naming the file, object, component and field. A refused value
// leaves the field at its default (and the file, being in error, loads nothing).
// A check of a field's data other than a number range goes into `check` (sorting layer
// names must be listed in project.json).
#pragma once
#include <functional>
#include <limits>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

class LoadContext;

// Designer limits shared by the fields that place things in the world (and by the physics
// layer, which refuses anything beyond them).
inline constexpr double kMaxCoordinate = 1e5;  // world units from the origin
inline constexpr double kMaxScale = 1e4;
inline constexpr double kMaxSpeed = 1e5;  // world units (or degrees) per second
inline constexpr double kMaxAngle = 1e6;  // degrees, whole turns included

struct FieldRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool minExcluded = false;  // "greater than min" rather than "at least min"
    // Returns what is wrong with the value ("" when it is fine); runs after the type check.
    std::function<std::string(const nlohmann::json&)> check;

    static FieldRange AtLeast(double min) { return {min}; }
    static FieldRange Positive() { return {0, std::numeric_limits<double>::infinity(), true}; }
    static FieldRange Between(double min, double max) { return {min, max}; }
    // From -limit to limit.
    static FieldRange Within(double limit) { return {-limit, limit}; }
    static FieldRange Checked(std::function<std::string(const nlohmann::json&)> check) {
        FieldRange r;
        r.check = std::move(check);
        return r;
    }

    bool Accepts(double v) const { return (minExcluded ? v > min : v >= min) && v <= max; }
    // "at least 0", "between 0 and 1", "from -100000 to 100000", "greater than 0".
    std::string Describe() const;
};

namespace detail {
// Records an error for every number of `value` outside the range (and what `check` finds);
// false when there was any.
bool CheckFieldRange(const FieldRange& range, const nlohmann::json& value, LoadContext& ctx);
}  // namespace detail

}  // namespace engine
