// An atlas page: one PNG and the sprites packed into it, described by
// atlases/<page>.json beside atlases/<page>.png (written by the content tools):
//   {"page": "<page>.png", "width": W, "height": H, "pixelsPerUnit": 80,
//    "sprites": [{"name": "n", "rect": [x, y, w, h], "size": [ow, oh],
//                 "trim": [left, bottom, right, top], "pivot": [px, py]}]}
// rect: the trimmed pixels, x and y from the page's top-left; size: untrimmed; trim: the
// transparent borders removed (ow = w + left + right, oh = h + bottom + top); pivot:
// normalised in the untrimmed rectangle, (0, 0) bottom-left.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

class Atlas {
public:
    // Reads the page description and its PNG. Throws engine::Error naming the file, the
    // sprite and the field that is wrong, or the image that cannot be read.
    static std::shared_ptr<const Atlas> Load(const std::filesystem::path& jsonFile);

    const std::string& page() const { return page_; }
    const TexturePtr& texture() const { return texture_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    const std::vector<SpriteRef>& sprites() const { return sprites_; }
    // Null when the page has no sprite of that name.
    SpriteRef Find(std::string_view name) const;

private:
    std::string page_;
    TexturePtr texture_;
    float pixelsPerUnit_ = 0;
    std::vector<SpriteRef> sprites_;
    std::unordered_map<std::string, size_t> byName_;
};

}  // namespace engine
