// Reads a value out of a source file's JSON. Every read that fails throws a SourceError that
// names the file, the field's path and what was expected, and unknown fields are refused so
// that a misspelt name never falls back to a default unnoticed.
#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/bake/SourceError.h"

namespace bake {

class SourceField {
public:
    SourceField(const nlohmann::json& value, std::string file, std::string path = {});

    // Parses a whole file; syntax errors name the file and the parser's position.
    static nlohmann::json ParseFile(const std::filesystem::path& file);

    const std::string& File() const { return file_; }
    const std::string& Path() const { return path_; }
    const nlohmann::json& Value() const { return *value_; }

    [[noreturn]] void Fail(const std::string& what) const;

    // Object access. At() requires the member, Find() returns nothing when it is absent.
    bool Has(std::string_view key) const;
    SourceField At(std::string_view key) const;
    std::optional<SourceField> Find(std::string_view key) const;
    // Refuses members outside `keys`.
    void AllowOnly(const std::vector<std::string_view>& keys) const;
    void AllowOnly(std::initializer_list<std::string_view> keys) const {
        AllowOnly(std::vector<std::string_view>(keys));
    }

    // Array access.
    size_t Size() const;
    SourceField operator[](size_t index) const;

    // The value itself, checked.
    bool Bool() const;
    double Number(double min, double max) const;
    int Integer(int min, int max) const;
    std::string String() const;
    // A pair of numbers, [x, y].
    std::pair<double, double> Pair() const;

    // Optional members with their documented defaults.
    double Number(std::string_view key, double fallback, double min, double max) const;
    int Integer(std::string_view key, int fallback, int min, int max) const;
    bool Bool(std::string_view key, bool fallback) const;

private:
    void RequireObject() const;
    void RequireArray() const;
    std::string Describe() const;

    const nlohmann::json* value_;
    std::string file_;
    std::string path_;
};

}  // namespace bake
