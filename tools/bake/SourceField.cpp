#include "tools/bake/SourceField.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace bake {

SourceField::SourceField(const nlohmann::json& value, std::string file, std::string path)
    : value_(&value), file_(std::move(file)), path_(std::move(path)) {}

nlohmann::json SourceField::ParseFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SourceError(file.string(), {}, "cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's message carries the line and column.
        std::string what = e.what();
        const auto at = what.find("parse error");
        throw SourceError(
            file.string(), {},
            "is not valid JSON (" + (at == std::string::npos ? what : what.substr(at)) + ")");
    }
}

void SourceField::Fail(const std::string& what) const {
    throw SourceError(file_, path_, what);
}

std::string SourceField::Describe() const {
    const auto& v = *value_;
    if (v.is_null()) return "null";
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_number()) return v.dump();
    if (v.is_string()) return "the text " + v.dump();
    if (v.is_array()) return "a list of " + std::to_string(v.size());
    return "an object";
}

void SourceField::RequireObject() const {
    if (!value_->is_object()) Fail("expected an object, got " + Describe());
}

void SourceField::RequireArray() const {
    if (!value_->is_array()) Fail("expected a list, got " + Describe());
}

bool SourceField::Has(std::string_view key) const {
    RequireObject();
    return value_->contains(key);
}

SourceField SourceField::At(std::string_view key) const {
    RequireObject();
    const std::string childPath = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    const auto it = value_->find(key);
    if (it == value_->end()) throw SourceError(file_, childPath, "is required but missing");
    return SourceField(*it, file_, childPath);
}

std::optional<SourceField> SourceField::Find(std::string_view key) const {
    if (!Has(key)) return std::nullopt;
    return At(key);
}

void SourceField::AllowOnly(const std::vector<std::string_view>& keys) const {
    RequireObject();
    for (const auto& [name, unused] : value_->items()) {
        bool known = false;
        for (auto k : keys) known = known || k == name;
        if (known) continue;
        std::string list;
        for (auto k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
        const std::string childPath = path_.empty() ? name : path_ + "." + name;
        throw SourceError(file_, childPath, "is not a known field (known here: " + list + ")");
    }
}

size_t SourceField::Size() const {
    RequireArray();
    return value_->size();
}

SourceField SourceField::operator[](size_t index) const {
    RequireArray();
    const std::string childPath = path_ + "[" + std::to_string(index) + "]";
    if (index >= value_->size()) throw SourceError(file_, childPath, "is missing");
    return SourceField((*value_)[index], file_, childPath);
}

bool SourceField::Bool() const {
    if (!value_->is_boolean()) Fail("expected true or false, got " + Describe());
    return value_->get<bool>();
}

double SourceField::Number(double min, double max) const {
    if (!value_->is_number()) Fail("expected a number, got " + Describe());
    const double v = value_->get<double>();
    if (!std::isfinite(v) || v < min || v > max) {
        std::ostringstream range;
        range << "expected a number from " << min << " to " << max << ", got " << v;
        Fail(range.str());
    }
    return v;
}

int SourceField::Integer(int min, int max) const {
    if (!value_->is_number_integer()) Fail("expected a whole number, got " + Describe());
    const auto v = value_->get<long long>();
    if (v < min || v > max) {
        Fail("expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
             ", got " + std::to_string(v));
    }
    return static_cast<int>(v);
}

std::string SourceField::String() const {
    if (!value_->is_string()) Fail("expected a text, got " + Describe());
    return value_->get<std::string>();
}

std::pair<double, double> SourceField::Pair() const {
    if (!value_->is_array() || value_->size() != 2) Fail("expected [x, y], got " + Describe());
    constexpr double kLimit = 1e6;
    return {(*this)[0].Number(-kLimit, kLimit), (*this)[1].Number(-kLimit, kLimit)};
}

double SourceField::Number(std::string_view key, double fallback, double min, double max) const {
    return Has(key) ? At(key).Number(min, max) : fallback;
}

int SourceField::Integer(std::string_view key, int fallback, int min, int max) const {
    return Has(key) ? At(key).Integer(min, max) : fallback;
}

bool SourceField::Bool(std::string_view key, bool fallback) const {
    return Has(key) ? At(key).Bool() : fallback;
}

}  // namespace bake
