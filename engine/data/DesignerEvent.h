// A designer event: calls bound in data (target object, component or asset; method name;
// an optional argument of its own, or the argument the event is raised with) plus
// listeners added by code. Raising calls the bound calls in order, then the listeners.
//
//   "onEnter": [{"target": {"ref": 3}, "method": "SetStateByType", "arg": "GUILevels"},
//               {"target": {"ref": 4}, "class": "AudioSource", "method": "Play"},
//               {"asset": "assets/sounds/click.json", "method": "Play"},
//               {"target": {"ref": 5}, "method": "SetActive", "dynamic": true}]
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/FieldTraits.h"

namespace engine {

struct BoundCall {
    Ref<Object> target;
    const MethodInfo* method = nullptr;
    MethodArg arg;
    // Takes the argument the event is raised with instead of its own.
    bool dynamic = false;

    void Invoke(const MethodArg& raised) const;
};

namespace detail {
template <class A>
MethodArg ToMethodArg(const A& a) {
    using T = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                  std::is_same_v<T, std::string>)
        return a;
    else if constexpr (std::is_pointer_v<T> &&
                       std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<T>>>)
        return static_cast<Object*>(const_cast<std::remove_cv_t<std::remove_pointer_t<T>>*>(a));
    else
        return std::monostate{};
}
}  // namespace detail

template <class... Args>
class DesignerEvent {
    static_assert(sizeof...(Args) <= 1, "a designer event carries at most one argument");

public:
    std::vector<BoundCall> calls;

    void Invoke(Args... args) const {
        MethodArg raised;
        if constexpr (sizeof...(Args) == 1) raised = detail::ToMethodArg(args...);
        // A copy: a call may rebind the event.
        auto bound = calls;
        for (const BoundCall& c : bound) c.Invoke(raised);
        listeners_.Raise(args...);
    }
    EventId AddListener(std::function<void(Args...)> listener) {
        return listeners_.Add(std::move(listener));
    }
    void RemoveListener(EventId id) { listeners_.Remove(id); }
    // Removes the code listeners; the bound calls of the data stay.
    void RemoveAllListeners() { listeners_.RemoveAll(); }
    size_t listenerCount() const { return listeners_.count(); }

private:
    Event<Args...> listeners_;
};

namespace detail {
// Reads the bound calls of a designer event, resolving targets once the file is built.
void ReadBoundCalls(std::vector<BoundCall>& calls, const Json& j, LoadContext& ctx);
void CopyBoundCalls(const std::vector<BoundCall>& src, std::vector<BoundCall>& dst,
                    CopyContext& ctx);
Json WriteBoundCalls(const std::vector<BoundCall>& calls);
}  // namespace detail

template <class... Args>
struct FieldTraits<DesignerEvent<Args...>> {
    static std::string Name() { return "a list of calls [{\"target\", \"method\", \"arg\"}]"; }
    static void Read(DesignerEvent<Args...>& v, const Json& j, LoadContext& ctx) {
        detail::ReadBoundCalls(v.calls, j, ctx);
    }
    static void Copy(const DesignerEvent<Args...>& src, DesignerEvent<Args...>& dst,
                     CopyContext& ctx) {
        detail::CopyBoundCalls(src.calls, dst.calls, ctx);
    }
    static Json Write(const DesignerEvent<Args...>& v) { return detail::WriteBoundCalls(v.calls); }
};

}  // namespace engine
