// How each field type is read from JSON, copied between a live original and its copy,
// and written back. Specialise FieldTraits<T> beside a new field type to make it usable
// in Reflect blocks.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Reflect.h"

namespace engine {

namespace detail {
// A whole number an int holds (JSON integers may be far larger); false for anything else.
inline bool AsInt(const Json& j, int& out) {
    long long v = 0;
    if (j.is_number_unsigned()) {
        if (j.get<unsigned long long>() > static_cast<unsigned long long>(INT32_MAX)) return false;
        v = static_cast<long long>(j.get<unsigned long long>());
    } else if (j.is_number_integer()) {
        v = j.get<long long>();
    } else {
        return false;
    }
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}
// A number a float holds (converting a larger one is undefined, and gives infinity here).
inline bool IsFloat(const Json& j) {
    return j.is_number() && std::fabs(j.get<double>()) <= std::numeric_limits<float>::max();
}
}  // namespace detail

// Plain values: read, copied by assignment.
template <class T>
struct ValueTraits {
    static void Copy(const T& src, T& dst, CopyContext&) { dst = src; }
};

template <>
struct FieldTraits<bool> : ValueTraits<bool> {
    static std::string Name() { return "true or false"; }
    static void Read(bool& v, const Json& j, LoadContext& ctx) {
        if (j.is_boolean())
            v = j.get<bool>();
        else
            ctx.Fail(Name(), j);
    }
    static Json Write(const bool& v) { return v; }
};

template <>
struct FieldTraits<int> : ValueTraits<int> {
    static std::string Name() { return "a whole number"; }
    static void Read(int& v, const Json& j, LoadContext& ctx) {
        // Whole numbers only, and only those an int holds (a cast of others is undefined).
        double d = j.is_number_float() ? j.get<double>() : 0.5;
        if (detail::AsInt(j, v)) return;
        if (d >= INT32_MIN && d <= INT32_MAX && d == std::floor(d))
            v = static_cast<int>(d);
        else
            ctx.Fail(Name(), j);
    }
    static Json Write(const int& v) { return v; }
};

template <>
struct FieldTraits<float> : ValueTraits<float> {
    static std::string Name() { return "a number"; }
    static void Read(float& v, const Json& j, LoadContext& ctx) {
        if (detail::IsFloat(j))
            v = j.get<float>();
        else
            ctx.Fail(j.is_number() ? "a number within the range of a float (3.4e38)" : Name(), j);
    }
    static Json Write(const float& v) { return v; }
};

template <>
struct FieldTraits<double> : ValueTraits<double> {
    static std::string Name() { return "a number"; }
    static void Read(double& v, const Json& j, LoadContext& ctx) {
        if (j.is_number())
            v = j.get<double>();
        else
            ctx.Fail(Name(), j);
    }
    static Json Write(const double& v) { return v; }
};

template <>
struct FieldTraits<std::string> : ValueTraits<std::string> {
    static std::string Name() { return "a string"; }
    static void Read(std::string& v, const Json& j, LoadContext& ctx) {
        if (j.is_string())
            v = j.get<std::string>();
        else
            ctx.Fail(Name(), j);
    }
    static Json Write(const std::string& v) { return v; }
};

namespace detail {
// Reads [a, b, ...] with between min and max numbers (each within float range) into out;
// false when it isn't that.
bool ReadNumbers(const Json& j, size_t min, size_t max, float* out);
}  // namespace detail

template <>
struct FieldTraits<Vec2> : ValueTraits<Vec2> {
    static std::string Name() { return "[x, y]"; }
    static void Read(Vec2& v, const Json& j, LoadContext& ctx) {
        float n[2] = {0, 0};
        if (detail::ReadNumbers(j, 2, 2, n))
            v = {n[0], n[1]};
        else
            ctx.Fail(Name(), j);
    }
    static Json Write(const Vec2& v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldTraits<Vec3> : ValueTraits<Vec3> {
    static std::string Name() { return "[x, y] or [x, y, z]"; }
    static void Read(Vec3& v, const Json& j, LoadContext& ctx) {
        float n[3] = {0, 0, 0};
        if (detail::ReadNumbers(j, 2, 3, n))
            v = {n[0], n[1], n[2]};
        else
            ctx.Fail(Name(), j);
    }
    static Json Write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldTraits<Vec4> : ValueTraits<Vec4> {
    static std::string Name() { return "[x, y, z, w]"; }
    static void Read(Vec4& v, const Json& j, LoadContext& ctx) {
        float n[4] = {0, 0, 0, 0};
        if (detail::ReadNumbers(j, 4, 4, n))
            v = {n[0], n[1], n[2], n[3]};
        else
            ctx.Fail(Name(), j);
    }
    static Json Write(const Vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
};

template <>
struct FieldTraits<Rect> : ValueTraits<Rect> {
    static std::string Name() { return "[x, y, width, height]"; }
    static void Read(Rect& v, const Json& j, LoadContext& ctx) {
        float n[4] = {0, 0, 0, 0};
        if (detail::ReadNumbers(j, 4, 4, n))
            v = {n[0], n[1], n[2], n[3]};
        else
            ctx.Fail(Name(), j);
    }
    static Json Write(const Rect& v) { return Json::array({v.x, v.y, v.width, v.height}); }
};

template <>
struct FieldTraits<Color> : ValueTraits<Color> {
    static std::string Name() { return "[r, g, b], [r, g, b, a] or \"#rrggbb\" / \"#rrggbbaa\""; }
    static void Read(Color& v, const Json& j, LoadContext& ctx);
    static Json Write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

// Enumerations: written as their names (or plain numbers). Give the names with
// ENGINE_ENUM_NAMES(Type, {Type::A, "A"}, {Type::B, "B"}) after the enum.
template <class E>
struct EnumNames;

#define ENGINE_ENUM_NAMES(Type, ...)                                               \
    template <>                                                                     \
    struct engine::EnumNames<Type> {                                                \
        static const std::vector<std::pair<Type, const char*>>& values() {          \
            static const std::vector<std::pair<Type, const char*>> v{__VA_ARGS__}; \
            return v;                                                               \
        }                                                                           \
    };

template <class E>
    requires std::is_enum_v<E>
struct FieldTraits<E> : ValueTraits<E> {
    static constexpr bool kNamed = requires { EnumNames<E>::values(); };
    static std::string Name() {
        if constexpr (kNamed) {
            std::string s = "one of";
            for (auto& [value, name] : EnumNames<E>::values()) s += std::string(" \"") + name + "\"";
            return s;
        } else {
            return "a whole number";
        }
    }
    static void Read(E& v, const Json& j, LoadContext& ctx) {
        if constexpr (kNamed) {
            // A number must be one of the named values: code switches over them.
            int n = 0;
            if (detail::AsInt(j, n)) {
                for (auto& [value, name] : EnumNames<E>::values())
                    if (static_cast<int>(value) == n) {
                        v = value;
                        return;
                    }
            }
            if (j.is_string()) {
                for (auto& [value, name] : EnumNames<E>::values())
                    if (j.get<std::string>() == name) {
                        v = value;
                        return;
                    }
            }
        }
        if constexpr (!kNamed) {
            int n = 0;
            if (detail::AsInt(j, n)) {
                v = static_cast<E>(n);
                return;
            }
        }
        ctx.Fail(Name(), j);
    }
    static Json Write(const E& v) {
        if constexpr (kNamed) {
            for (auto& [value, name] : EnumNames<E>::values())
                if (value == v) return name;
        }
        return static_cast<int>(v);
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static std::string Name() { return "a list of " + FieldTraits<T>::Name(); }
    static void Read(std::vector<T>& v, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) {
            ctx.Fail(Name(), j);
            return;
        }
        // Sized before reading: deferred references keep the element addresses.
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.PushField("[" + std::to_string(i) + "]");
            FieldTraits<T>::Read(v[i], j[i], ctx);
            ctx.PopField();
        }
    }
    static void Copy(const std::vector<T>& src, std::vector<T>& dst, CopyContext& ctx) {
        dst.clear();
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) FieldTraits<T>::Copy(src[i], dst[i], ctx);
    }
    static Json Write(const std::vector<T>& v) {
        Json out = Json::array();
        for (auto& e : v) out.push_back(FieldTraits<T>::Write(e));
        return out;
    }
};

namespace detail {
// The object `o` as a T: a component of the object when T is a component class and `o`
// is a scene object (or another component of it).
template <class T>
T* AsTarget(Object* o) {
    if (!o) return nullptr;
    if (T* t = dynamic_cast<T*>(o)) return t;
    if constexpr (std::is_same_v<T, GameObject>) {
        if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
    } else if constexpr (std::is_base_of_v<Component, T>) {
        if (auto* go = dynamic_cast<GameObject*>(o)) return go->GetComponent<T>();
        if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject()->GetComponent<T>();
    }
    return nullptr;
}
std::string DescribeObject(Object* o);
}  // namespace detail

// A reference to a scene object or component of the same file: {"ref": id} with an optional
// "path" of child names below it; null for none.
template <class T>
struct FieldTraits<Ref<T>> {
    static std::string Name() { return std::string("a reference to ") + T::kClassName; }
    static void Read(Ref<T>& v, const Json& j, LoadContext& ctx) {
        v.Reset();
        if (j.is_null()) return;
        if (!j.is_object() || !j.contains("ref")) {
            ctx.Fail(Name() + " ({\"ref\": id} or null)", j);
            return;
        }
        std::string where = ctx.Where();
        Ref<T>* target = &v;
        Json value = j;
        ctx.Defer([target, value, where](LoadContext& c) {
            Object* o = c.ResolveRef(value, where);
            if (!o) return;
            T* t = detail::AsTarget<T>(o);
            if (!t) {
                c.Error(where + ": expected " + Name() + ", but " + detail::DescribeObject(o) +
                        " is none");
                return;
            }
            *target = t;
        });
    }
    static void Copy(const Ref<T>& src, Ref<T>& dst, CopyContext& ctx) {
        T* original = src.get();
        dst = original ? detail::AsTarget<T>(ctx.Remap(original)) : nullptr;
    }
    static Json Write(const Ref<T>& v) {
        return v ? Json{{"ref", static_cast<long long>(v->instanceId())}} : Json();
    }
};

// Nested plain structs with their own Reflect block: a JSON object of their fields.
void ReadStructFields(const ClassInfo& cls, void* self, const Json& j, LoadContext& ctx);
void CopyStructFields(const ClassInfo& cls, const void* src, void* dst, CopyContext& ctx);
Json WriteStructFields(const ClassInfo& cls, const void* self);

template <class S>
    requires(requires { S::kClassName; } && !std::is_base_of_v<Object, S>)
struct FieldTraits<S> {
    static std::string Name() { return std::string("a ") + S::kClassName + " object"; }
    static void Read(S& v, const Json& j, LoadContext& ctx) {
        ReadStructFields(TypeOf<S>(), &v, j, ctx);
    }
    static void Copy(const S& src, S& dst, CopyContext& ctx) {
        CopyStructFields(TypeOf<S>(), &src, &dst, ctx);
    }
    static Json Write(const S& v) { return WriteStructFields(TypeOf<S>(), &v); }
};

// Every field of an object of class `cls` (bases first), with the address its declaring
// class expects.
void ForEachField(const ClassInfo& cls, Object* self,
                  const std::function<void(const FieldInfo&, void* fieldSelf)>& fn);

}  // namespace engine
