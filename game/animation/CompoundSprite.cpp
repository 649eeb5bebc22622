#include "game/animation/CompoundSprite.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include "engine/data/LoadContext.h"

namespace game {

ENGINE_REGISTER(CompoundSprite)

void CompoundSprite::Reflect(engine::Reflector<CompoundSprite>& r) {
    r.Field("sprite", &CompoundSprite::sprite)
        .Field("shadowSprite", &CompoundSprite::shadowSprite)
        .Field("shadowSpriteMirrored", &CompoundSprite::shadowSpriteMirrored)
        .Field("additionalSprite", &CompoundSprite::additionalSprite)
        .Field("secondaryPivotOffset", &CompoundSprite::secondaryPivotOffset)
        .Field("secondaryPivotAngle", &CompoundSprite::secondaryPivotAngle);
}

}  // namespace game

namespace engine {

std::string FieldTraits<AssetRef<game::CompoundSprite>>::Name() {
    return "the path of a CompoundSprite asset or an object of its fields";
}

void FieldTraits<AssetRef<game::CompoundSprite>>::Read(AssetRef<game::CompoundSprite>& v,
                                                       const Json& j, LoadContext& ctx) {
    v.asset = nullptr;
    if (j.is_null()) return;
    if (j.is_string()) {
        try {
            v.asset = AssetCache::current().Load<game::CompoundSprite>(j.get<std::string>());
        } catch (const std::exception& e) {
            ctx.Error(ctx.Where() + ": " + e.what());
        }
        return;
    }
    if (!j.is_object()) {
        ctx.Fail(Name(), j);
        return;
    }
    auto inlined = std::make_unique<game::CompoundSprite>();
    // The inline drawing's fields are read as part of the animation's file, so their errors
    // name that file and the frame's field.
    std::string outerClass = ctx.componentClass;
    size_t errorsBefore = ctx.errors().size();
    ReadAssetFields(*inlined, Json{{"fields", j}}, ctx);
    ctx.componentClass = outerClass;
    if (ctx.errors().size() != errorsBefore) return;
    // "<file>#<where in the file>": unique per frame, and '#' marks it as inline.
    std::string where = ctx.Where();
    std::string key =
        ctx.file() + "#" + where.substr(std::min(where.size(), ctx.file().size() + 2));
    inlined->name = key;
    inlined->OnLoaded();
    game::CompoundSprite* raw = inlined.get();
    AssetCache::current().Add(key, std::move(inlined));
    v.asset = raw;
}

Json FieldTraits<AssetRef<game::CompoundSprite>>::Write(const AssetRef<game::CompoundSprite>& v) {
    if (!v.asset) return Json();
    // Inline drawings are kept under a key with '#'; they are written back as objects.
    if (v.asset->path.find('#') == std::string::npos) return Json(v.asset->path);
    Json fields = Json::object();
    for (const FieldInfo& f : TypeOf<game::CompoundSprite>().fields)
        fields[f.name] = f.write(static_cast<const game::CompoundSprite*>(v.asset));
    return fields;
}

}  // namespace engine
