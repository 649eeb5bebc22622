/*
 * Converts between JSON and shared materials. Read passes strings and objects to Resolve, which
 * looks in the cache and calls Parse for inline objects and material files, while a shader name
 * gets a plain material. Errors thrown on the way are caught in Read and reported to the load
 * context, leaving the field null. Write goes back through the dataSource string recorded when the
 * material was made.
 */
#include <unordered_map>
#include "engine/core/Error.h"
#include "engine/data/DataPaths.h"
#include "engine/data/FieldTraits.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/ShaderProperty.h"

namespace engine {
namespace {

// Materials are shared by what names them, so equal data gives one material.
std::unordered_map<std::string, MaterialPtr>& Cache() {
    static std::unordered_map<std::string, MaterialPtr> cache;
    return cache;
}

std::string ShaderList() {
    return "built in: \"Sprite\", \"SpriteMask\"; others must be defined by the game first";
}

ShaderValue ParseValue(const std::string& name, const Json& v) {
    if (v.is_number()) return v.get<float>();
    if (v.is_string()) {
        Color c;
        // A scratch context keeps a failed colour read out of the caller's errors; the string then
        // falls through to the general message at the end.
        LoadContext scratch("material");
        FieldTraits<Color>::Read(c, v, scratch);
        if (!scratch.failed()) return c;
    }
    if (v.is_array() && (v.size() == 4 || v.size() == 16)) {
        float n[16] = {};
        // Returns only on reaching the last element, so an entry that is not a number breaks out
        // to the throw below.
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) break;
            n[i] = v[i].get<float>();
            if (i + 1 == v.size()) {
                if (v.size() == 4) return Vec4{n[0], n[1], n[2], n[3]};
                // The index is row * 4 + col, so the eighth number, n[7], lands in row 1, column
                // 3.
                Matrix4 m;
                for (int row = 0; row < 4; ++row)
                    for (int col = 0; col < 4; ++col) m(row, col) = n[row * 4 + col];
                return m;
            }
        }
    }
    throw Error("parameter '" + name +
                "' must be a number, 4 numbers, 16 numbers (a matrix, row by row) or a colour "
                "\"#rrggbb\"");
}

// Unknown keys throw instead of being ignored, so a misspelt setting is noticed. The source
// becomes both name and dataSource: the JSON text for an inline material, the given path for a
// file.
MaterialPtr Parse(const Json& j, const std::string& source) {
    if (!j.is_object()) throw Error("a material must be an object");
    const Shader* shader = &Shader::Sprite();
    auto material = std::make_shared<Material>();
    for (auto& [key, value] : j.items()) {
        if (key == "shader") {
            shader = value.is_string() ? Shader::Find(value.get<std::string>()) : nullptr;
            if (!shader) throw Error("no shader named " + value.dump() + " (" + ShaderList() + ")");
        } else if (key == "blend") {
            if (value == "Alpha")
                material->blend = BlendMode::Alpha;
            else if (value == "Additive")
                material->blend = BlendMode::Additive;
            else
                throw Error("'blend' must be \"Alpha\" or \"Additive\", not " + value.dump());
        } else if (key == "texture") {
            if (!value.is_string()) throw Error("'texture' must be the path of a PNG file");
            material->mainTexture = RenderAssets::FindTexture(value.get<std::string>());
        } else if (key == "textures") {
            if (!value.is_object()) throw Error("'textures' must map sampler names to PNG paths");
            for (auto& [sampler, path] : value.items()) {
                if (!path.is_string())
                    throw Error("texture '" + sampler + "' must be the path of a PNG file");
                material->SetTexture(sampler, RenderAssets::FindTexture(path.get<std::string>()));
            }
        } else if (key == "parameters") {
            if (!value.is_object()) throw Error("'parameters' must map names to values");
            for (auto& [name, v] : value.items())
                material->parameters.Set(ShaderProperty::ToId(name), ParseValue(name, v));
        } else {
            throw Error("a material has no setting '" + key +
                        "' (shader, blend, texture, textures, parameters)");
        }
    }
    material->shader = shader;
    material->name = source;
    material->dataSource = source;
    return material;
}

MaterialPtr Resolve(const Json& j) {
    if (j.is_object()) {
        std::string text = j.dump();
        // operator[] adds a null entry before Parse runs. If Parse throws, that entry stays behind
        // until the handler in Read erases it.
        auto& cached = Cache()[text];
        if (!cached) cached = Parse(j, text);
        return cached;
    }
    std::string name = j.get<std::string>();
    // The length test keeps a bare ".json" from counting as a file; it is looked up as a shader
    // name instead.
    if (name.size() > 5 && name.ends_with(".json")) {
        // Names that resolve to the same path share one material, whose dataSource keeps the
        // spelling that loaded it first.
        std::string key = DataPaths::ResolveOrThrow(name).string();
        auto& cached = Cache()[key];
        if (!cached) {
            try {
                cached = Parse(DataPaths::ReadJson(name), name);
            } catch (const Error& e) {
                // Removes the null placeholder. The reference `cached` dangles from here on, so it
                // must not be used before the throw.
                Cache().erase(key);
                throw Error(name + ": " + e.what());
            }
        }
        return cached;
    }
    // Looked up before the cache is touched, so an unknown name leaves no entry. The "shader:"
    // prefix keeps these keys apart from file paths and JSON text.
    const Shader* shader = Shader::Find(name);
    if (!shader) throw Error("no shader named '" + name + "' (" + ShaderList() + ")");
    auto& cached = Cache()["shader:" + name];
    if (!cached) {
        cached = std::make_shared<Material>(*shader, name);
        cached->dataSource = name;
    }
    return cached;
}

}  // namespace

namespace detail {
// Releases only the cache's own references: materials still held elsewhere live on, but equal data
// read later gives a new material that no longer batches with them.
void ClearMaterialCache() {
    Cache().clear();
}
}  // namespace detail

std::string FieldTraits<MaterialPtr>::Name() {
    return "a material (a shader name, a material file's path or an inline material) or null";
}

void FieldTraits<MaterialPtr>::Read(MaterialPtr& v, const Json& j, LoadContext& ctx) {
    // Cleared first, so every failure below leaves the field null rather than with its old
    // material.
    v = nullptr;
    if (j.is_null()) return;
    if (!j.is_string() && !j.is_object()) {
        ctx.Fail(Name(), j);
        return;
    }
    try {
        v = Resolve(j);
    } catch (const std::exception& e) {
        // Drops the null entry that a failed inline Parse leaves in the cache; for files, Resolve
        // does this itself.
        if (j.is_object()) Cache().erase(j.dump());
        ctx.Error(ctx.Where() + ": " + e.what());
    }
}

Json FieldTraits<MaterialPtr>::Write(const MaterialPtr& v) {
    // Materials made in code without a dataSource, Material::Default() among them, are written as
    // null.
    if (!v || v->dataSource.empty()) return Json();
    // The dump of an object begins with a brace, which tells inline text from a path or shader
    // name.
    if (v->dataSource.front() == '{') return Json::parse(v->dataSource);
    return v->dataSource;
}

}  // namespace engine
