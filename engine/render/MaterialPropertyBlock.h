// Shader parameter values by name: floats, vectors, colours and matrices. A renderer keeps
// one for its own values over its material's (Renderer::GetPropertyBlock / SetPropertyBlock);
// the global parameters ("_Invert") are one too. Values read back exactly as written.
#pragma once
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>
#include "engine/core/Color.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Vector.h"

namespace engine {

using ShaderValue = std::variant<float, Vec4, Color, Matrix4>;

class MaterialPropertyBlock {
public:
    void SetFloat(std::string_view name, float v);
    void SetFloat(int id, float v) { Set(id, v); }
    void SetVector(std::string_view name, Vec4 v);
    void SetVector(int id, Vec4 v) { Set(id, v); }
    void SetColor(std::string_view name, Color v);
    void SetColor(int id, Color v) { Set(id, v); }
    void SetMatrix(std::string_view name, const Matrix4& v);
    void SetMatrix(int id, const Matrix4& v) { Set(id, v); }
    void Set(int id, const ShaderValue& value);

    // What was set under the name; a value of another kind (or none) gives the fallback.
    float GetFloat(std::string_view name, float fallback = 0) const;
    Vec4 GetVector(std::string_view name, Vec4 fallback = {}) const;
    Color GetColor(std::string_view name, Color fallback = {}) const;
    Matrix4 GetMatrix(std::string_view name, const Matrix4& fallback = {}) const;
    const ShaderValue* Find(int id) const;
    const ShaderValue* Find(std::string_view name) const;
    bool HasProperty(std::string_view name) const { return Find(name) != nullptr; }

    void Remove(std::string_view name);
    void Clear() { values_.clear(); }
    bool isEmpty() const { return values_.empty(); }
    // Sorted by id, so two blocks with the same values compare equal.
    const std::vector<std::pair<int, ShaderValue>>& values() const { return values_; }
    bool operator==(const MaterialPropertyBlock&) const = default;

private:
    std::vector<std::pair<int, ShaderValue>> values_;
};

}  // namespace engine
