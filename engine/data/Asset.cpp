/*
 * Turns JSON asset files into reflected objects and keeps them by path. A load looks in the cache,
 * then parses the file, finds its class in the registry, creates the object, reads its fields and
 * runs the deferred work; only an object without errors gets OnLoaded and a place in the cache.
 * The cache owns its assets and hands out raw pointers.
 */
#include "engine/data/Asset.h"

#include "engine/core/Error.h"
#include "engine/core/Runtime.h"
#include "engine/data/DataPaths.h"

namespace engine {

const ClassInfo& Asset::classInfo() const { return TypeOf<Asset>(); }

AssetCache& AssetCache::current() { return Runtime::current().GetOrAddSystem<AssetCache>(); }

// Problems go to ctx instead of being thrown, so one pass can report several bad fields; the
// caller decides what to do with them. Fields absent from the file keep the values the object
// already has.
void ReadAssetFields(Asset& asset, const Json& file, LoadContext& ctx) {
    const ClassInfo& cls = asset.classInfo();
    if (!file.contains("fields")) return;
    const Json& fields = file["fields"];
    if (!fields.is_object()) {
        ctx.Fail("\"fields\": an object", fields);
        return;
    }
    ctx.componentClass = cls.name;
    for (auto& [key, value] : fields.items()) {
        const FieldInfo* f = cls.FindField(key);
        if (!f) {
            ctx.Error(ctx.file() + ": " + cls.name + " has no field '" + key + "'");
            continue;
        }
        // The field's declaring class decides the address its accessor expects.
        const ClassInfo* declaring = &cls;
        // FindField may return an inherited field, so the chain is walked to the class whose own
        // list holds that very FieldInfo, compared by address.
        for (const ClassInfo* c = &cls; c; c = c->base)
            for (auto& own : c->fields)
                if (&own == f) declaring = c;
        ctx.PushField(key);
        f->read(declaring->toSelf(&asset), value, ctx);
        ctx.PopField();
    }
    ctx.componentClass.clear();
}

Asset* AssetCache::Load(std::string_view path, const ClassInfo& expected) {
    std::string key(path);
    // A cached asset is checked again, since this caller may expect another class than the one
    // that first loaded it.
    if (auto it = assets_.find(key); it != assets_.end()) {
        if (!it->second->classInfo().IsA(expected))
            throw Error("asset '" + key + "' is a " + it->second->classInfo().name + ", expected a " +
                        expected.name);
        return it->second.get();
    }
    Json file = DataPaths::ReadJson(path);
    if (!file.is_object() || !file.contains("class") || !file["class"].is_string())
        throw Error(key + ": an asset file needs \"class\": the name of its class");
    std::string className = file["class"].get<std::string>();
    const ClassInfo* cls = ClassRegistry::Find(className);
    if (!cls) throw Error(key + ": unknown class '" + className + "'");
    // Must come before create(): the cast to Asset* below relies on the class being of the asset
    // kind.
    if (cls->kind != ClassKind::Asset || !cls->create)
        throw Error(key + ": '" + className + "' is not an asset class");
    if (!cls->IsA(expected))
        throw Error(key + ": is a " + className + ", expected a " + expected.name);

    std::unique_ptr<Asset> asset(static_cast<Asset*>(cls->create()));
    asset->path = key;
    asset->name = key;
    LoadContext ctx(key);
    ReadAssetFields(*asset, file, ctx);
    // Deferred work can add errors too, so it runs before the check that throws.
    ctx.RunDeferred();
    ctx.ThrowIfFailed();
    asset->OnLoaded();
    Asset* raw = asset.get();
    // Stored last, so a failed load leaves no entry. Moving the unique_ptr does not move the
    // object, and raw stays valid.
    assets_.emplace(key, std::move(asset));
    return raw;
}

void AssetCache::Add(std::string path, std::unique_ptr<Asset> asset) {
    asset->path = path;
    // An asset already held under this path is destroyed, which ends all pointers to it.
    assets_[std::move(path)] = std::move(asset);
}

const Json& AssetCache::TemplateJson(std::string_view path) {
    std::string key(path);
    if (auto it = templates_.find(key); it != templates_.end()) return it->second;
    Json j = DataPaths::ReadJson(path);
    // References to unordered_map elements survive rehashing, so templates added later do not
    // disturb the one returned here.
    return templates_.emplace(key, std::move(j)).first->second;
}

}  // namespace engine
