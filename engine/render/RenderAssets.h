// Loads what renderers draw from the data folders (engine::DataPaths), once each: atlas
// pages and their sprites ("atlases/<page>#<sprite>") and plain textures
// ("textures/cable.png").
#pragma once
#include <memory>
#include <string_view>
#include "engine/render/Atlas.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine::RenderAssets {

// "atlases/<page>#<name>" -> the sprite; "" gives null. Throws engine::Error when the
// reference is malformed, the page cannot be loaded, or the page has no such sprite.
SpriteRef FindSprite(std::string_view reference);
// The page "atlases/<page>.json" by its page name.
std::shared_ptr<const Atlas> FindAtlas(std::string_view page);
// A PNG by path ("textures/cable.png"), repeating, for lines and particles.
TexturePtr FindTexture(std::string_view path);

// Forgets what was loaded, materials named by data included (tests that write their own
// data).
void ClearCache();

}  // namespace engine::RenderAssets
