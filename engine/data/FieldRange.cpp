/*
 * Checks the numbers in a field's JSON value against its declared limits and words the error when
 * one is refused. CheckFieldRange gets the first refused number from FirstRefused, quotes it with
 * JsonExcerpt beside the limits from Describe, then runs the optional custom check. Problems are
 * recorded in the LoadContext and summed up in the returned bool.
 */
#include "engine/data/JsonExcerpt.h"
#include "engine/data/FieldRange.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include "engine/data/LoadContext.h"

namespace engine {
namespace {
// Whole limits as plain digits ("1000000", not "1e+06").
std::string Number(double v) {
    // The 1e15 bound keeps the cast within long long and turns infinity away. 100000 gives
    // "100000", while 0.5 goes through the stream.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    std::ostringstream s;
    s << v;
    return s.str();
}

// The first number of the value (arrays walked in order) that the range refuses.
const nlohmann::json* FirstRefused(const FieldRange& range, const nlohmann::json& v) {
    if (v.is_number()) return range.Accepts(v.get<double>()) ? nullptr : &v;
    if (v.is_array())
        for (auto& e : v)
            if (const nlohmann::json* bad = FirstRefused(range, e)) return bad;
    return nullptr;
}
}  // namespace

std::string FieldRange::Describe() const {
    bool low = std::isfinite(min), high = std::isfinite(max);
    if (low && high) {
        // Within(5) reads "from -5 to 5", Between(0, 1) reads "between 0 and 1".
        if (min == -max && !minExcluded) return "from " + Number(min) + " to " + Number(max);
        return "between " + Number(min) + " and " + Number(max);
    }
    if (low) return (minExcluded ? "greater than " : "at least ") + Number(min);
    if (high) return "at most " + Number(max);
    return "any number";
}

namespace detail {
bool CheckFieldRange(const FieldRange& range, const nlohmann::json& value, LoadContext& ctx) {
    bool ok = true;
    if (const nlohmann::json* bad = FirstRefused(range, value)) {
        ctx.Error(ctx.Where() + ": " + JsonExcerpt(*bad) + " is out of range (" +
                  (value.is_array() ? "each number must be " : "must be ") + range.Describe() +
                  ")");
        ok = false;
    }
    // An empty function tests false and is skipped. One value can earn both errors.
    if (range.check) {
        std::string problem = range.check(value);
        if (!problem.empty()) {
            ctx.Error(ctx.Where() + ": " + problem);
            ok = false;
        }
    }
    return ok;
}
}  // namespace detail

}  // namespace engine
