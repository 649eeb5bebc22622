// Making objects from templates: a template file ({"root": object}) or a live object.
// The copy gets every reflected field; references inside the copied hierarchy point into
// the copy, references outside it are kept. When the copy is active in the hierarchy its
// Awake and OnEnable run before Instantiate returns.
#pragma once
#include <string>
#include <string_view>
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/data/FieldTraits.h"

namespace engine {

class Transform;

// A template: the path of a template file, or (at run time, or by {"ref": id} in data)
// a live object to copy.
struct TemplateRef {
    std::string path;
    Ref<GameObject> live;

    TemplateRef() = default;
    TemplateRef(std::string p) : path(std::move(p)) {}
    TemplateRef(const char* p) : path(p) {}
    TemplateRef(GameObject* object) : live(object) {}
    bool isSet() const { return !path.empty() || live.wasSet(); }
    bool operator==(const TemplateRef& o) const { return path == o.path && live == o.live; }
};

GameObject* Instantiate(const TemplateRef& original, Transform* parent = nullptr);
GameObject* Instantiate(const TemplateRef& original, Transform* parent, Vec3 position,
                        float rotation);
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Transform* parent, Vec3 position,
                        float rotation);
// The copy's component that corresponds to `original` (a component of a live object).
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T* original, Transform* parent = nullptr) {
    GameObject* copy = Instantiate(original->gameObject(), parent);
    auto& from = original->gameObject()->components();
    auto& to = copy->components();
    for (size_t i = 0; i < from.size() && i < to.size(); ++i)
        if (from[i].get() == original) return static_cast<T*>(to[i].get());
    return nullptr;
}

template <>
struct FieldTraits<TemplateRef> {
    static std::string Name() { return "a template (a template file's path or {\"ref\": id})"; }
    static void Read(TemplateRef& v, const Json& j, LoadContext& ctx);
    static void Copy(const TemplateRef& src, TemplateRef& dst, CopyContext& ctx);
    static Json Write(const TemplateRef& v) { return v.path.empty() ? Json() : Json(v.path); }
};

}  // namespace engine
