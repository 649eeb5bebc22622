/*
 * Gives each constructed material its own number and keeps extra textures in a small list searched
 * by shader property id.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <atomic>
#include "engine/render/ShaderProperty.h"

namespace engine {
namespace {
std::atomic<uint64_t> gNextMaterialUid{1};
}

Material::Material(const Shader& shader, std::string name_)
    : name(std::move(name_)), shader(&shader), uid_(gNextMaterialUid++) {}

void Material::SetTexture(std::string_view name_, TexturePtr texture) {
    int id = ShaderProperty::ToId(name_);
    // Dropping the old entry first keeps at most one texture per id, and lets a null texture
    // simply remove it.
    std::erase_if(textures_, [id](const auto& t) { return t.first == id; });
    if (texture) textures_.emplace_back(id, std::move(texture));
}

TexturePtr Material::GetTexture(std::string_view name_) const {
    int id = ShaderProperty::ToId(name_);
    for (const auto& [tid, tex] : textures_)
        if (tid == id) return tex;
    return nullptr;
}

const std::shared_ptr<Material>& Material::Default() {
    static const auto material = std::make_shared<Material>(Shader::Sprite(), "Default");
    return material;
}

}  // namespace engine
