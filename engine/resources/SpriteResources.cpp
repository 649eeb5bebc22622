// Sprite resources come from the render assets: atlas sprites by reference, or an image
// resource shown whole.
#include "engine/render/RenderAssets.h"
#include "engine/resources/Resources.h"

namespace engine::Resources {
namespace {
// The engine's usual density for drawings that carry none of their own.
constexpr float kImagePixelsPerUnit = 100;
}  // namespace

SpriteRef LoadSprite(std::string_view name) {
    if (name.find('#') != std::string_view::npos) return RenderAssets::FindSprite(name);
    return Sprite::FromTexture(RenderAssets::FindTexture(FindOrThrow(ImageKind(), name)),
                               kImagePixelsPerUnit);
}

}  // namespace engine::Resources
