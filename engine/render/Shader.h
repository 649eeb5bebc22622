// Shader programs by name, and the global parameter values every shader sees.
// Built in: "Sprite" (texture × colour × "_Color", tiled by "_MainTex_ST", inverted where
// "_Invert" is 1) and "SpriteMask" (the same, drawn only inside the unit square around the
// origin of the space that "_MaskTransformInverse" maps world points into, its alpha
// multiplied by "_MaskTex" there). Games may define more with GLSL ES 3.00 sources.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

class Shader {
public:
    const std::string& name() const { return name_; }
    // Empty for built-ins: each backend supplies its own program for those.
    const std::string& vertexSource() const { return vertex_; }
    const std::string& fragmentSource() const { return fragment_; }
    bool isBuiltin() const { return vertex_.empty(); }
    uint64_t uid() const { return uid_; }

    static const Shader& Sprite();
    static const Shader& SpriteMask();
    // Null when no shader has that name.
    static const Shader* Find(std::string_view name);
    // A game shader. Inputs: attributes aPosition (vec3, world), aUV (vec2), aColor (vec4);
    // uniforms uViewProjection (mat4), _MainTex (sampler2D), and any parameter by its name
    // (float, vec4 or mat4), filled from the renderer's block, then its material, then the
    // globals. Throws engine::Error when the name is taken.
    static const Shader& Define(std::string name, std::string vertexSource,
                                std::string fragmentSource);

    // Global parameters. "_Invert" = 1 draws every camera that honours it inverted.
    static void SetGlobalFloat(std::string_view name, float value);
    static void SetGlobalVector(std::string_view name, Vec4 value);
    static void SetGlobalColor(std::string_view name, Color value);
    static void SetGlobalMatrix(std::string_view name, const Matrix4& value);
    static float GetGlobalFloat(std::string_view name, float fallback = 0);
    static const MaterialPropertyBlock& globals();
    // Back to no global values (tests; a fresh start).
    static void ClearGlobals();

    Shader(std::string name, std::string vertex, std::string fragment);

private:
    std::string name_, vertex_, fragment_;
    uint64_t uid_;
};

namespace ShaderNames {
inline constexpr const char* kInvert = "_Invert";
inline constexpr const char* kMainTexST = "_MainTex_ST";
inline constexpr const char* kColor = "_Color";
inline constexpr const char* kMaskTransformInverse = "_MaskTransformInverse";
inline constexpr const char* kMaskTex = "_MaskTex";
}  // namespace ShaderNames

}  // namespace engine
