/*
 * Turns page names, sprite references and texture paths into shared objects, loading a file the
 * first time it is asked for and answering later calls from one cache. Sprites go through their
 * atlas page, so naming many sprites of one page loads that page once. Textures start with only
 * their size known; their pixels come later, from the prefetch threads or from whoever asks first.
 * The cache owns what it holds until ClearCache.
 */
#include "engine/render/RenderAssets.h"

#include <string>
#include <unordered_map>
#include "engine/core/Error.h"
#include "engine/data/DataPaths.h"
#include "engine/render/PixelPrefetch.h"

namespace engine::detail {
void ClearMaterialCache();  // the materials data named (MaterialField.cpp)
}

namespace engine::RenderAssets {
namespace {

struct Cache {
    std::unordered_map<std::string, std::shared_ptr<const Atlas>> atlases;
    std::unordered_map<std::string, TexturePtr> textures;
};

Cache& cache() {
    static Cache c;
    return c;
}

}  // namespace

std::shared_ptr<const Atlas> FindAtlas(std::string_view page) {
    Cache& c = cache();
    // Keyed by the file found, so a change of data roots never serves another folder's page.
    auto file = DataPaths::ResolveOrThrow("atlases/" + std::string(page) + ".json");
    std::string key = file.string();
    auto it = c.atlases.find(key);
    if (it != c.atlases.end()) return it->second;
    auto atlas = Atlas::Load(file);
    c.atlases.emplace(key, atlas);
    return atlas;
}

// Splits at the first '#': in "atlases/hero#run" the prefix takes 8 characters and the '#' is at
// 12, so the page is "hero" and the name "run".
SpriteRef FindSprite(std::string_view reference) {
    if (reference.empty()) return nullptr;
    constexpr std::string_view prefix = "atlases/";
    size_t hash = reference.find('#');
    // The prefix holds no '#', so once it matches, hash is at least 8 and the subtraction below
    // cannot wrap.
    if (reference.substr(0, prefix.size()) != prefix || hash == std::string_view::npos ||
        hash == prefix.size() || hash + 1 == reference.size())
        throw Error("sprite reference '" + std::string(reference) +
                    "' is not of the form \"atlases/<page>#<sprite>\"");
    std::string_view page = reference.substr(prefix.size(), hash - prefix.size());
    std::string_view name = reference.substr(hash + 1);
    auto atlas = FindAtlas(page);
    SpriteRef sprite = atlas->Find(name);
    if (!sprite)
        throw Error("atlas page 'atlases/" + std::string(page) + ".json' has no sprite '" +
                    std::string(name) + "'");
    return sprite;
}

TexturePtr FindTexture(std::string_view path) {
    Cache& c = cache();
    auto file = DataPaths::ResolveOrThrow(path);
    std::string key = file.string();
    auto it = c.textures.find(key);
    if (it != c.textures.end()) return it->second;
    const Image::Size size = Image::PngSize(key);
    // The loader captures key by value because it runs after this call has returned.
    auto texture = std::make_shared<Texture>(
        std::string(path), size.width, size.height, [key] { return Image::LoadPng(key); },
        TextureFilter::Linear, TextureWrap::Repeat);
    c.textures.emplace(key, texture);
    PixelPrefetch::Queue(texture);
    return texture;
}

// The prefetch queue goes first, so its threads start on no more pages while the textures are
// dropped.
void ClearCache() {
    PixelPrefetch::Clear();
    cache().atlases.clear();
    cache().textures.clear();
    detail::ClearMaterialCache();
}

}  // namespace engine::RenderAssets
