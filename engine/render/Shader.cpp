/*
 * Keeps the program-wide list of shaders and the global parameter values in one registry, built on
 * first use. The registry starts with the two built-in shaders and Define appends to it; nothing
 * takes a shader out again, so the references handed out stay good as the list grows. No lock
 * guards it, so callers must not change it from several threads at once.
 */
#include "engine/render/Shader.h"

#include <deque>
#include "engine/core/Error.h"

namespace engine {
namespace {
uint64_t gNextShaderUid = 1;

struct Registry {
    std::deque<Shader> shaders;  // stable addresses: materials keep pointers
    MaterialPropertyBlock globals;
    Registry() {
        // The order matters: Sprite() and SpriteMask() fetch these two by position, 0 and 1.
        shaders.emplace_back("Sprite", "", "");
        shaders.emplace_back("SpriteMask", "", "");
    }
};
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

Shader::Shader(std::string name, std::string vertex, std::string fragment)
    : name_(std::move(name)),
      vertex_(std::move(vertex)),
      fragment_(std::move(fragment)),
      uid_(gNextShaderUid++) {}

const Shader& Shader::Sprite() {
    return registry().shaders[0];
}
const Shader& Shader::SpriteMask() {
    return registry().shaders[1];
}

const Shader* Shader::Find(std::string_view name) {
    for (const Shader& s : registry().shaders)
        if (s.name() == name) return &s;
    return nullptr;
}

const Shader& Shader::Define(std::string name, std::string vertexSource,
                             std::string fragmentSource) {
    // The built-ins sit in the same list, so their names count as taken too.
    if (Find(name)) throw Error("a shader named '" + name + "' is already defined");
    // An empty vertex source would make isBuiltin() true for a game's own shader.
    if (vertexSource.empty() || fragmentSource.empty())
        throw Error("shader '" + name + "' needs both a vertex and a fragment source");
    return registry().shaders.emplace_back(std::move(name), std::move(vertexSource),
                                           std::move(fragmentSource));
}

void Shader::SetGlobalFloat(std::string_view name, float value) {
    registry().globals.SetFloat(name, value);
}
void Shader::SetGlobalVector(std::string_view name, Vec4 value) {
    registry().globals.SetVector(name, value);
}
void Shader::SetGlobalColor(std::string_view name, Color value) {
    registry().globals.SetColor(name, value);
}
void Shader::SetGlobalMatrix(std::string_view name, const Matrix4& value) {
    registry().globals.SetMatrix(name, value);
}
float Shader::GetGlobalFloat(std::string_view name, float fallback) {
    return registry().globals.GetFloat(name, fallback);
}
const MaterialPropertyBlock& Shader::globals() {
    // This is the live block, so later Set calls show through the reference.
    return registry().globals;
}
void Shader::ClearGlobals() {
    registry().globals.Clear();
}

}  // namespace engine
