/*
 * Turns an atlas description into a texture and a list of named sprites. Load parses the JSON,
 * checks each field through Reader, compares the stated page size with the PNG header, then builds
 * the sprites, which all share the one texture. Pixels are not decoded here; the texture gets a
 * loader function and is queued for prefetching once everything has passed. Any fault throws, so a
 * caller never receives a partly filled atlas.
 */
#include "engine/render/Atlas.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include "engine/core/Error.h"
#include "engine/render/PixelPrefetch.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Typed access to JSON fields that carries the file name, so that every failure can say where it
// happened.
struct Reader {
    std::string file;

    // Builds messages such as "ui.json: sprite 3: 'name' is missing"; an empty `where` means the
    // top level and is left out. Being noreturn, it lets the accessors go on without a fallback
    // value.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw Error(file + ": " + (where.empty() ? "" : where + ": ") + what);
    }
    // The result refers into `obj`, which must outlive it.
    const Json& Member(const Json& obj, const char* key, const std::string& where) const {
        auto it = obj.find(key);
        if (it == obj.end()) Fail(where, std::string("'") + key + "' is missing");
        return *it;
    }
    float Number(const Json& obj, const char* key, const std::string& where) const {
        const Json& v = Member(obj, key, where);
        if (!v.is_number()) Fail(where, std::string("'") + key + "' must be a number");
        return v.get<float>();
    }
    std::string String(const Json& obj, const char* key, const std::string& where) const {
        const Json& v = Member(obj, key, where);
        if (!v.is_string()) Fail(where, std::string("'") + key + "' must be a string");
        return v.get<std::string>();
    }
    std::vector<float> Numbers(const Json& obj, const char* key, size_t count,
                               const std::string& where) const {
        const Json& v = Member(obj, key, where);
        // A wrong type, a wrong length and a non-numeric element all end in the same message.
        bool ok = v.is_array() && v.size() == count;
        if (ok)
            for (const Json& e : v) ok = ok && e.is_number();
        if (!ok)
            Fail(where, std::string("'") + key + "' must be a list of " + std::to_string(count) +
                            " numbers");
        std::vector<float> out;
        for (const Json& e : v) out.push_back(e.get<float>());
        return out;
    }
};

}  // namespace

std::shared_ptr<const Atlas> Atlas::Load(const std::filesystem::path& jsonFile) {
    Reader in{jsonFile.string()};
    std::ifstream stream(jsonFile);
    if (!stream) throw Error("cannot open atlas file '" + in.file + "'");
    Json root;
    try {
        root = Json::parse(stream);
    } catch (const Json::parse_error& e) {
        in.Fail("", std::string("not valid JSON: ") + e.what());
    }
    if (!root.is_object()) in.Fail("", "the top level must be an object");

    auto atlas = std::make_shared<Atlas>();
    // Comes from the JSON file's own name, not from its "page" field, which names the PNG. For
    // menu.json, a sprite "play" gets the reference "atlases/menu#play".
    atlas->page_ = jsonFile.stem().string();
    std::string png = in.String(root, "page", "");
    float width = in.Number(root, "width", "");
    float height = in.Number(root, "height", "");
    atlas->pixelsPerUnit_ = in.Number(root, "pixelsPerUnit", "");
    // Written as a negation so that NaN would be refused along with zero and negative values.
    if (!(atlas->pixelsPerUnit_ > 0)) in.Fail("", "'pixelsPerUnit' must be above 0");

    // Only the header is read here: the pixels are made on the prefetch thread, or when a
    // backend first draws the page, whichever comes first.
    std::filesystem::path pngPath = jsonFile.parent_path() / png;
    const std::string pngFile = pngPath.string();
    const Image::Size size = Image::PngSize(pngFile);
    // Sprite rectangles are given in pixels of the described page, so an image of another size
    // would make them cut out the wrong areas.
    if (size.width != static_cast<int>(width) || size.height != static_cast<int>(height))
        in.Fail("", "the page says " + std::to_string(static_cast<int>(width)) + "x" +
                        std::to_string(static_cast<int>(height)) + " pixels but '" + png +
                        "' has " + std::to_string(size.width) + "x" + std::to_string(size.height));
    // The loader keeps its own copy of the path because it may run after Load has returned.
    atlas->texture_ = std::make_shared<Texture>("atlases/" + png, size.width, size.height,
                                                [pngFile] { return Image::LoadPng(pngFile); });

    const Json& sprites = in.Member(root, "sprites", "");
    if (!sprites.is_array()) in.Fail("", "'sprites' must be a list");
    for (size_t i = 0; i < sprites.size(); ++i) {
        const Json& s = sprites[i];
        // Messages use the index until the name has been read, and the name from then on.
        std::string where = "sprite " + std::to_string(i);
        if (!s.is_object()) in.Fail(where, "must be an object");
        Sprite::Definition d;
        d.name = in.String(s, "name", where);
        where = "sprite '" + d.name + "'";
        // Find sees the sprites added by earlier turns of this loop, so the second of two equal
        // names is reported. Without this check emplace would keep the first entry while sprites_
        // held both.
        if (atlas->Find(d.name)) in.Fail(where, "the name is used twice");
        auto rect = in.Numbers(s, "rect", 4, where);
        auto size = in.Numbers(s, "size", 2, where);
        auto trim = in.Numbers(s, "trim", 4, where);
        auto pivot = in.Numbers(s, "pivot", 2, where);
        d.texture = atlas->texture_;
        d.pixelsFromTop = {rect[0], rect[1], rect[2], rect[3]};
        d.untrimmedSize = {size[0], size[1]};
        d.trim = {trim[0], trim[1], trim[2], trim[3]};
        d.pivot = {pivot[0], pivot[1]};
        d.pixelsPerUnit = atlas->pixelsPerUnit_;
        d.reference = "atlases/" + atlas->page_ + "#" + d.name;
        try {
            // The name is copied first because the definition is moved into the sprite. The map
            // stores the position just filled: 0 for the first sprite, 1 for the second.
            std::string name = d.name;
            atlas->sprites_.push_back(std::make_shared<const Sprite>(std::move(d)));
            atlas->byName_.emplace(std::move(name), atlas->sprites_.size() - 1);
        } catch (const Error& e) {
            // Passes the message on through Reader so that it also names the atlas file.
            in.Fail("", e.what());
        }
    }
    // Queued last, so a page whose description is faulty is not prefetched.
    PixelPrefetch::Queue(atlas->texture_);
    return atlas;
}

// The map holds positions in sprites_ rather than pointers, and its plain hash needs a std::string
// key, hence the conversion on each call.
SpriteRef Atlas::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : sprites_[it->second];
}

}  // namespace engine
