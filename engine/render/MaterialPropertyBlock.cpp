/*
 * Keeps parameter values in a vector sorted by property id. The calls that take a name turn it
 * into an id first, and Set and Find then use binary search. Set is what maintains the order, so
 * new entries must go through it.
 */
#include "engine/render/MaterialPropertyBlock.h"

#include <algorithm>
#include "engine/render/ShaderProperty.h"

namespace engine {
namespace {
template <class T>
T GetAs(const MaterialPropertyBlock& block, std::string_view name, T fallback) {
    const ShaderValue* v = block.Find(name);
    if (!v) return fallback;
    // The stored kind must match exactly: a value set as a Color is not read back by GetVector,
    // which returns its fallback.
    const T* t = std::get_if<T>(v);
    return t ? *t : fallback;
}
}  // namespace

void MaterialPropertyBlock::Set(int id, const ShaderValue& value) {
    // Finds the first id not below the new one. With ids 2, 5, 9, setting 5 replaces its value,
    // while 7 is inserted before 9.
    auto it = std::lower_bound(values_.begin(), values_.end(), id,
                               [](const auto& entry, int key) { return entry.first < key; });
    if (it != values_.end() && it->first == id)
        it->second = value;
    else
        values_.insert(it, {id, value});
}

void MaterialPropertyBlock::SetFloat(std::string_view name, float v) {
    Set(ShaderProperty::ToId(name), v);
}
void MaterialPropertyBlock::SetVector(std::string_view name, Vec4 v) {
    Set(ShaderProperty::ToId(name), v);
}
void MaterialPropertyBlock::SetColor(std::string_view name, Color v) {
    Set(ShaderProperty::ToId(name), v);
}
void MaterialPropertyBlock::SetMatrix(std::string_view name, const Matrix4& v) {
    Set(ShaderProperty::ToId(name), v);
}

const ShaderValue* MaterialPropertyBlock::Find(int id) const {
    auto it = std::lower_bound(values_.begin(), values_.end(), id,
                               [](const auto& entry, int key) { return entry.first < key; });
    // The pointer leads into the vector, so inserting or removing a value can invalidate it.
    return it != values_.end() && it->first == id ? &it->second : nullptr;
}

const ShaderValue* MaterialPropertyBlock::Find(std::string_view name) const {
    return Find(ShaderProperty::ToId(name));
}

float MaterialPropertyBlock::GetFloat(std::string_view name, float fallback) const {
    return GetAs<float>(*this, name, fallback);
}
Vec4 MaterialPropertyBlock::GetVector(std::string_view name, Vec4 fallback) const {
    return GetAs<Vec4>(*this, name, fallback);
}
Color MaterialPropertyBlock::GetColor(std::string_view name, Color fallback) const {
    return GetAs<Color>(*this, name, fallback);
}
Matrix4 MaterialPropertyBlock::GetMatrix(std::string_view name, const Matrix4& fallback) const {
    return GetAs<Matrix4>(*this, name, fallback);
}

void MaterialPropertyBlock::Remove(std::string_view name) {
    int id = ShaderProperty::ToId(name);
    // Erasing keeps the remaining entries in order, so the binary searches still work; an absent
    // name changes nothing.
    std::erase_if(values_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
