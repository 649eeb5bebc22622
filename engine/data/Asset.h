// Data assets: objects of reflected classes stored one per JSON file under data/
// ({"class": "SoundDefinition", "fields": {...}}), loaded once and cached for the run.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/data/FieldTraits.h"
#include "engine/data/Reflect.h"

namespace engine {

class Asset : public Object {
public:
    using Super = Object;
    static constexpr const char* kClassName = "Asset";
    const ClassInfo& classInfo() const override;

    // The data path it was loaded from ("" for assets made by code).
    std::string path;
    // Called once its fields are read.
    virtual void OnLoaded() {}
};

// The per-run cache of loaded assets and parsed template files.
class AssetCache final : public System {
public:
    // Loads (once) the asset at `path`; it must be of class `expected` or a subclass.
    // Errors name the file, the field and what was expected.
    Asset* Load(std::string_view path, const ClassInfo& expected);
    template <class T>
    T* Load(std::string_view path) {
        return static_cast<T*>(Load(path, TypeOf<T>()));
    }
    // Keeps an asset made by code under a path, as if it had been loaded from there.
    void Add(std::string path, std::unique_ptr<Asset> asset);
    // The parsed JSON of a template file, parsed once.
    const Json& TemplateJson(std::string_view path);

    static AssetCache& current();

private:
    std::unordered_map<std::string, std::unique_ptr<Asset>> assets_;
    std::unordered_map<std::string, Json> templates_;
};

// Reads an asset file into an existing object (used by the cache and by tools/check).
void ReadAssetFields(Asset& asset, const Json& file, LoadContext& ctx);

// A reference to a data asset by path; the asset is loaded when the field is read.
template <class T>
struct AssetRef {
    T* asset = nullptr;
    T* get() const { return asset; }
    T* operator->() const { return asset; }
    explicit operator bool() const { return asset != nullptr; }
    bool operator==(const AssetRef&) const = default;
};

template <class T>
struct FieldTraits<AssetRef<T>> {
    static std::string Name() { return std::string("the path of a ") + T::kClassName + " asset"; }
    static void Read(AssetRef<T>& v, const Json& j, LoadContext& ctx) {
        v.asset = nullptr;
        if (j.is_null()) return;
        if (!j.is_string()) {
            ctx.Fail(Name(), j);
            return;
        }
        try {
            v.asset = AssetCache::current().Load<T>(j.get<std::string>());
        } catch (const std::exception& e) {
            ctx.Error(ctx.Where() + ": " + e.what());
        }
    }
    static void Copy(const AssetRef<T>& src, AssetRef<T>& dst, CopyContext&) { dst = src; }
    static Json Write(const AssetRef<T>& v) { return v.asset ? Json(v.asset->path) : Json(); }
};

}  // namespace engine
