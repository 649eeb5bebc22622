// How a renderer is drawn: a shader, its textures, default parameter values and the blend.
// Renderers share materials (changing one changes all its users); what differs per
// renderer goes into the renderer's own property block instead.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include "engine/data/Reflect.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

enum class BlendMode { Alpha, Additive };

class Material {
public:
    explicit Material(const Shader& shader = Shader::Sprite(), std::string name = "");

    std::string name;
    const Shader* shader;
    BlendMode blend = BlendMode::Alpha;
    // Sampled as "_MainTex" when the renderer brings no texture of its own (a sprite
    // renderer's atlas page always wins); null samples white.
    TexturePtr mainTexture;
    // Values under those of the renderer's own block.
    MaterialPropertyBlock parameters;

    // More textures by sampler name ("_MaskTex"); null removes one.
    void SetTexture(std::string_view name, TexturePtr texture);
    TexturePtr GetTexture(std::string_view name) const;
    const std::vector<std::pair<int, TexturePtr>>& textures() const { return textures_; }

    // Unique over the run: batches compare materials by it.
    uint64_t uid() const { return uid_; }
    // How data named it: a material file's path, a shader name, or the inline JSON text.
    std::string dataSource;

    // The shared default of sprite, line and particle renderers.
    static const std::shared_ptr<Material>& Default();

private:
    std::vector<std::pair<int, TexturePtr>> textures_;
    uint64_t uid_;
};

using MaterialPtr = std::shared_ptr<Material>;

// In data a material is null (the default), a shader name ("SpriteMask"), the path of a
// material file ("materials/cable.json"), or inline:
//   {"shader": "Sprite", "blend": "Alpha" | "Additive", "texture": "textures/cable.png",
//    "textures": {"_MaskTex": "textures/mask.png"},
//    "parameters": {"_MainTex_ST": [1, 1, 0, 0], "_Invert": 0, "_Color": "#ff8000",
//                   "_MaskTransformInverse": [16 numbers, row by row]}}
// Equal inline materials, equal names and equal paths each give one shared material, so
// renderers that use them still batch.
template <>
struct FieldTraits<MaterialPtr> {
    static std::string Name();
    static void Read(MaterialPtr& v, const Json& j, LoadContext& ctx);
    static void Copy(const MaterialPtr& src, MaterialPtr& dst, CopyContext&) { dst = src; }
    static Json Write(const MaterialPtr& v);
};

}  // namespace engine
