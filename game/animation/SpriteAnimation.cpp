/*
 * Derives the name an animation is looked up by and keeps it until the asset is loaded again.
 */
#include "game/animation/SpriteAnimation.h"

#include <filesystem>

namespace game {

ENGINE_REGISTER(SpriteAnimation)

void SpriteAnimation::Reflect(engine::Reflector<SpriteAnimation>& r) {
    r.Field("frames", &SpriteAnimation::frames)
        .Field("flipDirectionAtEnd", &SpriteAnimation::flipDirectionAtEnd)
        .Field("template", &SpriteAnimation::template_)
        .Field("_cachedName", &SpriteAnimation::_cachedName);
}

std::string SpriteAnimation::assetName() const {
    if (path.empty()) return name;
    return std::filesystem::path(path).stem().string();
}

const std::string& SpriteAnimation::cachedName() {
    // An empty cache means "not read yet"; the returned reference points into this asset, so it
    // lives no longer than the asset.
    if (_cachedName.empty()) _cachedName = assetName();
    return _cachedName;
}

}  // namespace game
