/*
 * Reads, copies, writes and invokes the method calls that data binds to an event. Reading has two
 * phases: ReadBoundCalls checks the shape of each entry at once and defers the binding, since a
 * target may be an object that is not built yet. The deferred step finds the method on the target
 * or its components and checks the argument against the method's kind. A call that fails to bind
 * keeps no method, and Invoke passes over it.
 */
#include "engine/data/JsonExcerpt.h"
#include "engine/data/DesignerEvent.h"

#include "engine/data/Asset.h"

namespace engine {

void BoundCall::Invoke(const MethodArg& raised) const {
    Object* t = target.get();
    // A target destroyed since loading is skipped, as a missing listener would be.
    if (!t || !method) return;
    // The raised argument is handed over as it is; the method's argument kind is not compared with
    // it here.
    method->invoke(*t, dynamic ? raised : arg);
}

namespace detail {
namespace {

// Finds the method on the target; a scene object also lends its components' methods.
Object* FindMethodTarget(Object* o, const std::string& cls, const std::string& method,
                         const MethodInfo** found, std::string& error) {
    // Null for anything but a scene object, such as an asset, which then has only its own methods
    // to offer. On success the result is the object to call, perhaps a component of o; on failure
    // it is null and error is set.
    auto* go = dynamic_cast<GameObject*>(o);
    if (!cls.empty()) {
        const ClassInfo* want = ClassRegistry::Find(cls);
        if (!want) {
            error = "unknown class '" + cls + "'";
            return nullptr;
        }
        Object* holder = o;
        if (go) {
            holder = nullptr;
            // The first component of the class or a subclass is taken, and only its methods are
            // searched afterwards.
            for (auto& c : go->components())
                if (c->classInfo().IsA(*want)) {
                    holder = c.get();
                    break;
                }
            if (!holder) {
                error = "object '" + go->path() + "' has no " + cls;
                return nullptr;
            }
        } else if (!o->classInfo().IsA(*want)) {
            error = DescribeObject(o) + " is not a " + cls;
            return nullptr;
        }
        *found = holder->classInfo().FindMethod(method);
        if (!*found) error = cls + " has no data-callable method '" + method + "'";
        return *found ? holder : nullptr;
    }
    // Without a class name the object itself comes first, then its components in order, so a
    // method of the object hides one of the same name on a component. Naming the class in the data
    // settles such a clash.
    if ((*found = o->classInfo().FindMethod(method))) return o;
    if (go)
        for (auto& c : go->components())
            if ((*found = c->classInfo().FindMethod(method))) return c.get();
    error = DescribeObject(o) + " has no data-callable method '" + method + "'";
    return nullptr;
}

// Types must match the kind: the string "3" is no Int. On failure out is left alone. The None and
// Object kinds are handled by the caller and are refused here.
bool ReadPlainArg(const Json& a, ArgKind kind, MethodArg& out) {
    switch (kind) {
        case ArgKind::Bool:
            if (!a.is_boolean()) return false;
            out = a.get<bool>();
            return true;
        case ArgKind::Int: {
            int n = 0;
            if (!detail::AsInt(a, n)) return false;
            out = n;
            return true;
        }
        case ArgKind::Float:
            if (!detail::IsFloat(a)) return false;
            out = a.get<float>();
            return true;
        case ArgKind::String:
            if (!a.is_string()) return false;
            out = a.get<std::string>();
            return true;
        default: return false;
    }
}
}  // namespace

void ReadBoundCalls(std::vector<BoundCall>& calls, const Json& j, LoadContext& ctx) {
    // Cleared before the check, so a malformed value leaves an empty list rather than the previous
    // calls.
    calls.clear();
    if (!j.is_array()) {
        ctx.Fail("a list of calls", j);
        return;
    }
    // Sized once, up front: the deferred steps keep pointers to these elements, and growing the
    // vector would move them. It must not be resized until the deferred work has run.
    calls.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& c = j[i];
        ctx.PushField("[" + std::to_string(i) + "]");
        // Taken now because the field is popped before the deferred step reports its errors.
        std::string where = ctx.Where();
        if (!c.is_object() || !c.contains("method") || !c["method"].is_string() ||
            (!c.contains("target") && !c.contains("asset"))) {
            ctx.Fail("{\"target\": {\"ref\": id} or \"asset\": path, \"method\": name}", c);
            ctx.PopField();
            continue;
        }
        BoundCall* call = &calls[i];
        call->dynamic = c.value("dynamic", false);
        std::string method = c["method"].get<std::string>();
        std::string cls = c.value("class", std::string());
        // A missing "arg" and an explicit null are treated alike.
        Json arg = c.contains("arg") ? c["arg"] : Json();

        // Everything but the call pointer is captured by value, since this runs after the loop and
        // its locals are gone.
        auto bind = [call, method, cls, arg, where](LoadContext& lc, Object* o) {
            const MethodInfo* m = nullptr;
            std::string error;
            Object* holder = FindMethodTarget(o, cls, method, &m, error);
            if (!holder) {
                lc.Error(where + ": " + error);
                return;
            }
            call->target = holder;
            call->method = m;
            // A dynamic call never uses its own argument, so an "arg" beside it is ignored without
            // an error.
            if (call->dynamic) return;
            if (m->arg == ArgKind::None) {
                if (!arg.is_null())
                    lc.Error(where + ": method '" + method + "' takes no argument, got " + JsonExcerpt(arg));
                return;
            }
            if (m->arg == ArgKind::Object) {
                // An object argument may be left out; the call then keeps its default argument.
                // Plain kinds have no such leeway: a null fails ReadPlainArg, so an Int method
                // without "arg" is an error.
                if (arg.is_null()) return;
                if (arg.is_object() && arg.contains("ref")) {
                    call->arg = lc.ResolveRef(arg, where);
                    return;
                }
                if (arg.is_object() && arg.contains("asset") && arg["asset"].is_string()) {
                    try {
                        call->arg = static_cast<Object*>(AssetCache::current().Load(
                            arg["asset"].get<std::string>(), TypeOf<Asset>()));
                    } catch (const std::exception& e) {
                        lc.Error(where + ": " + e.what());
                    }
                    return;
                }
                lc.Error(where + ": method '" + method + "' takes a reference, got " + JsonExcerpt(arg));
                return;
            }
            if (!ReadPlainArg(arg, m->arg, call->arg))
                lc.Error(where + ": method '" + method + "' takes " + ArgKindName(m->arg) +
                         ", got " + JsonExcerpt(arg));
        };

        // When an entry has both "asset" and "target", the asset is used and the target is not
        // looked at.
        if (c.contains("asset")) {
            if (!c["asset"].is_string()) {
                ctx.Fail("\"asset\": a path", c["asset"]);
            } else {
                try {
                    Asset* a = AssetCache::current().Load(c["asset"].get<std::string>(),
                                                          TypeOf<Asset>());
                    // The asset is already loaded, but binding still waits, because the argument
                    // may refer to an object of the file being built.
                    ctx.Defer([bind, a](LoadContext& lc) { bind(lc, a); });
                } catch (const std::exception& e) {
                    ctx.Error(where + ": " + e.what());
                }
            }
        } else {
            Json target = c["target"];
            if (!target.is_object() || !target.contains("ref")) {
                ctx.Fail("\"target\": {\"ref\": id}", target);
            } else {
                ctx.Defer([bind, target, where](LoadContext& lc) {
                    // An unresolved target binds nothing, so the entry stays in the list and keeps
                    // its index but does nothing when raised.
                    if (Object* o = lc.ResolveRef(target, where)) bind(lc, o);
                });
            }
        }
        ctx.PopField();
    }
}

void CopyBoundCalls(const std::vector<BoundCall>& src, std::vector<BoundCall>& dst,
                    CopyContext& ctx) {
    // Copies everything first, so methods, flags and plain arguments are done; only object
    // pointers then need remapping.
    dst = src;
    for (auto& call : dst) {
        if (Object* t = call.target.get()) call.target = ctx.Remap(t);
        // Object arguments are remapped like targets, so a copied hierarchy does not go on passing
        // the source's objects. Null pointers are skipped.
        if (auto* o = std::get_if<Object*>(&call.arg); o && *o) call.arg = ctx.Remap(*o);
    }
}

Json WriteBoundCalls(const std::vector<BoundCall>& calls) {
    Json out = Json::array();
    for (auto& c : calls)
        out.push_back({{"method", c.method ? c.method->name : ""}, {"dynamic", c.dynamic}});
    return out;
}

}  // namespace detail
}  // namespace engine
