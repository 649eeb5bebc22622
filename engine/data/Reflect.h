// Reflection: one declaration per class lists its designer-set fields (with their defaults,
// which are simply the member initialisers) and its data-callable methods. Loading,
// template copies, designer events, the class-name registry and tools/check all read it.
//
//   class Follow : public engine::Component {
//       ENGINE_CLASS(Follow, engine::Component)
//   public:
//       engine::Ref<engine::Transform> target;
//       static void Reflect(engine::Reflector<Follow>& r);
//   };
//   ENGINE_REGISTER(Follow)                        // in Follow.cpp
//   void Follow::Reflect(engine::Reflector<Follow>& r) { r.Field("target", &Follow::target); }
// A field may name the values data may give it: r.Field("gap", &Follow::gap, FieldRange::AtLeast(0)).
#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>
#include "engine/data/FieldRange.h"

namespace engine {

class Object;
class Component;
class LoadContext;
class CopyContext;
using Json = nlohmann::json;

// What a designer-bound call can carry.
using MethodArg = std::variant<std::monostate, bool, int, float, std::string, Object*>;
enum class ArgKind { None, Bool, Int, Float, String, Object };
const char* ArgKindName(ArgKind kind);

struct FieldInfo {
    std::string name;
    std::string typeName;  // for error messages: "number", "list of string", "reference to Camera"
    // `self` points at the object of the class that declared the field.
    std::function<void(void* self, const Json& value, LoadContext& ctx)> read;
    std::function<void(const void* src, void* dst, CopyContext& ctx)> copy;
    std::function<Json(const void* self)> write;
    FieldRange range;  // what data may set beyond the type (any value of it by default)
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::string argClass;  // for ArgKind::Object: the class the argument must be
    std::function<void(Object& self, const MethodArg& arg)> invoke;
};

enum class ClassKind { Object, Component, Asset, Struct };

struct ClassInfo {
    std::string name;
    const ClassInfo* base = nullptr;
    ClassKind kind = ClassKind::Object;
    // Makes a fresh default instance; empty for abstract classes.
    std::function<Object*()> create;
    int executionOrder = 0;
    // Which lifecycle calls the class overrides; the frame loop skips the others.
    bool hasStart = false, hasUpdate = false, hasLateUpdate = false, hasFixedUpdate = false;
    std::vector<FieldInfo> fields;  // declared here, in order; bases hold theirs
    std::vector<MethodInfo> methods;
    // Casts an Object* of this class (or a subclass) to the address its fields expect.
    void* (*toSelf)(Object*) = nullptr;

    bool IsA(const ClassInfo& other) const;
    const FieldInfo* FindField(std::string_view fieldName) const;  // bases too
    const MethodInfo* FindMethod(std::string_view methodName) const;
    // Base-class fields first, then this class's, in declared order.
    std::vector<const FieldInfo*> AllFields() const;
};

namespace ClassRegistry {
void Register(const ClassInfo& info);
const ClassInfo* Find(std::string_view name);
std::vector<const ClassInfo*> All();
}  // namespace ClassRegistry

template <class T>
class Reflector;

namespace detail {
template <class T>
concept HasOwnReflect = requires(Reflector<T>& r) { T::Reflect(r); };
template <class T>
concept HasSuper = !std::is_void_v<typename T::Super>;
}  // namespace detail

// Declares a reflected class: its name, its base, and classInfo() returning TypeOf<Type>().
#define ENGINE_CLASS(Type, BaseType)                                                   \
public:                                                                                \
    using Super = BaseType;                                                            \
    static constexpr const char* kClassName = #Type;                                   \
    const ::engine::ClassInfo& classInfo() const override { return ::engine::TypeOf<Type>(); } \
                                                                                       \
private:

// A plain struct with reflected fields, used as a field type (a nested value).
#define ENGINE_STRUCT(Type)                              \
public:                                                  \
    using Super = void;                                  \
    static constexpr const char* kClassName = #Type;

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
// Registers a class by name (put it in the class's .cpp, at namespace scope).
#define ENGINE_REGISTER(Type)                                                      \
    namespace {                                                                    \
    [[maybe_unused]] const bool ENGINE_CONCAT(kRegistered, __COUNTER__) = [] {     \
        ::engine::ClassRegistry::Register(::engine::TypeOf<Type>());              \
        return true;                                                               \
    }();                                                                           \
    }


template <class T>
struct FieldTraits;  // specialised per field type in FieldTraits.h and beside each field type

namespace detail {
void SetClassKind(ClassInfo& info, bool isComponent, bool isAsset);
template <class T>
void* ToSelf(Object* o) {
    return static_cast<T*>(o);
}
}  // namespace detail

class Asset;

// Builds the ClassInfo of T on first use, from T's Reflect block and its base's.
template <class T>
const ClassInfo& TypeOf() {
    static const ClassInfo* info = [] {
        auto* ci = new ClassInfo;
        ci->name = T::kClassName;
        if constexpr (detail::HasSuper<T>) ci->base = &TypeOf<typename T::Super>();
        constexpr bool isObject = std::is_base_of_v<Object, T>;
        if constexpr (isObject) {
            ci->toSelf = &detail::ToSelf<T>;
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
                ci->create = [] { return static_cast<Object*>(new T()); };
        }
        if constexpr (std::is_base_of_v<Component, T>) {
            // A class overrides a call when its chain below Component declares it.
            ci->hasStart = !std::is_same_v<decltype(&T::Start), void (Component::*)()>;
            ci->hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
            ci->hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
            ci->hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
            if (ci->base) ci->executionOrder = ci->base->executionOrder;
        }
        detail::SetClassKind(*ci, std::is_base_of_v<Component, T>, std::is_base_of_v<Asset, T>);
        if constexpr (!isObject) ci->kind = ClassKind::Struct;
        if constexpr (detail::HasOwnReflect<T>) {
            Reflector<T> r(*ci);
            T::Reflect(r);
        }
        return ci;
    }();
    return *info;
}

namespace detail {
template <class T>
struct MethodArgOf {
    static constexpr ArgKind kind = ArgKind::None;
};
template <>
struct MethodArgOf<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
};
template <>
struct MethodArgOf<int> {
    static constexpr ArgKind kind = ArgKind::Int;
};
template <>
struct MethodArgOf<float> {
    static constexpr ArgKind kind = ArgKind::Float;
};
template <>
struct MethodArgOf<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
};
// Numbers convert between int and float, so data may write 1 where 1.0 is meant.
template <class A>
A ConvertArg(const MethodArg& arg) {
    if (const A* v = std::get_if<A>(&arg)) return *v;
    if constexpr (std::is_arithmetic_v<A>) {
        if (const int* i = std::get_if<int>(&arg)) return static_cast<A>(*i);
        if (const float* f = std::get_if<float>(&arg)) return static_cast<A>(*f);
        if (const bool* b = std::get_if<bool>(&arg)) return static_cast<A>(*b);
    }
    return A{};
}
// An Object argument arrives as Object*; the method's parameter may be any Object subclass.
template <class A>
    requires std::is_pointer_v<A>
A ConvertObjectArg(const MethodArg& arg) {
    Object* const* o = std::get_if<Object*>(&arg);
    return o && *o ? dynamic_cast<A>(*o) : nullptr;
}
}  // namespace detail

// The builder handed to a class's Reflect block.
template <class T>
class Reflector {
public:
    explicit Reflector(ClassInfo& info) : info_(info) {}

    // A designer-set field. Its default is whatever the member initialiser gives.
    template <class C, class F>
    Reflector& Field(const char* name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the field must be a member of the class");
        FieldInfo f;
        f.name = name;
        f.typeName = FieldTraits<F>::Name();
        f.read = [member](void* self, const Json& v, LoadContext& ctx) {
            FieldTraits<F>::Read(static_cast<T*>(self)->*member, v, ctx);
        };
        f.copy = [member](const void* src, void* dst, CopyContext& ctx) {
            FieldTraits<F>::Copy(static_cast<const T*>(src)->*member,
                                 static_cast<T*>(dst)->*member, ctx);
        };
        f.write = [member](const void* self) {
            return FieldTraits<F>::Write(static_cast<const T*>(self)->*member);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    // A designer-set field whose data must lie in `range` (see FieldRange.h).
    template <class C, class F>
    Reflector& Field(const char* name, F C::*member, FieldRange range) {
        Field(name, member);
        FieldInfo& f = info_.fields.back();
        f.read = [read = std::move(f.read), range](void* self, const Json& v, LoadContext& ctx) {
            if (detail::CheckFieldRange(range, v, ctx)) read(self, v, ctx);
        };
        f.range = std::move(range);
        return *this;
    }

    // A method that data (designer events, buttons) may call by name.
    template <class C>
    Reflector& Method(const char* name, void (C::*fn)()) {
        MethodInfo m;
        m.name = name;
        m.invoke = [fn](Object& self, const MethodArg&) { (static_cast<T&>(self).*fn)(); };
        info_.methods.push_back(std::move(m));
        return *this;
    }
    template <class C, class A>
    Reflector& Method(const char* name, void (C::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        MethodInfo m;
        m.name = name;
        if constexpr (std::is_pointer_v<Arg>) {
            m.arg = ArgKind::Object;
            using Pointee = std::remove_cv_t<std::remove_pointer_t<Arg>>;
            if constexpr (requires { Pointee::kClassName; }) m.argClass = Pointee::kClassName;
            m.invoke = [fn](Object& self, const MethodArg& arg) {
                (static_cast<T&>(self).*fn)(detail::ConvertObjectArg<Arg>(arg));
            };
        } else {
            static_assert(detail::MethodArgOf<Arg>::kind != ArgKind::None,
                          "a data-callable method takes bool, int, float, string or an object");
            m.arg = detail::MethodArgOf<Arg>::kind;
            m.invoke = [fn](Object& self, const MethodArg& arg) {
                (static_cast<T&>(self).*fn)(detail::ConvertArg<Arg>(arg));
            };
        }
        info_.methods.push_back(std::move(m));
        return *this;
    }
    // A method given as a callable taking (T&) or (T&, argument) — for overloaded members.
    template <class Arg = void, class Fn>
    Reflector& MethodFn(const char* name, Fn fn) {
        MethodInfo m;
        m.name = name;
        if constexpr (std::is_void_v<Arg>) {
            m.invoke = [fn](Object& self, const MethodArg&) { fn(static_cast<T&>(self)); };
        } else {
            m.arg = detail::MethodArgOf<Arg>::kind;
            m.invoke = [fn](Object& self, const MethodArg& arg) {
                fn(static_cast<T&>(self), detail::ConvertArg<Arg>(arg));
            };
        }
        info_.methods.push_back(std::move(m));
        return *this;
    }

    // Lower runs first each frame; the input pass uses the lowest.
    Reflector& ExecutionOrder(int order) {
        info_.executionOrder = order;
        return *this;
    }

private:
    ClassInfo& info_;
};

}  // namespace engine
