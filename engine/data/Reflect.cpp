/*
 * The part of reflection that needs no templates: lookups that climb from a class through its base
 * pointers, and a registry from class name to ClassInfo. The registry stores addresses, not
 * copies, so a registered ClassInfo must stay alive; those from TypeOf are allocated once and
 * kept.
 */
#include "engine/data/Reflect.h"

#include <map>
#include "engine/core/Log.h"

namespace engine {

const char* ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "no argument";
        case ArgKind::Bool: return "true or false";
        case ArgKind::Int: return "a whole number";
        case ArgKind::Float: return "a number";
        case ArgKind::String: return "a string";
        case ArgKind::Object: return "a reference";
    }
    return "?";
}

// Compares addresses, not names, which works because TypeOf builds a single ClassInfo per class. A
// class counts as itself.
bool ClassInfo::IsA(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->base)
        if (c == &other) return true;
    return false;
}

// The most derived class is searched first, so a field redeclared under a base's name hides the
// base's one here, though AllFields still lists both.
const FieldInfo* ClassInfo::FindField(std::string_view fieldName) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (auto& f : c->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* ClassInfo::FindMethod(std::string_view methodName) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (auto& m : c->methods)
            if (m.name == methodName) return &m;
    return nullptr;
}

// The chain is gathered upwards and then read backwards: for C on B on A it holds C, B, A, and the
// fields come out as A's, B's, C's.
std::vector<const FieldInfo*> ClassInfo::AllFields() const {
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = this; c; c = c->base) chain.push_back(c);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (auto& f : (*it)->fields) out.push_back(&f);
    return out;
}

namespace detail {
// When neither flag is set the kind is left alone; TypeOf afterwards sets Struct for types not
// derived from Object.
void SetClassKind(ClassInfo& info, bool isComponent, bool isAsset) {
    if (isComponent)
        info.kind = ClassKind::Component;
    else if (isAsset)
        info.kind = ClassKind::Asset;
}
}  // namespace detail

namespace ClassRegistry {
namespace {
// Built on first use because ENGINE_REGISTER runs during static initialisation, where the order
// between source files is not fixed. std::less<> lets Find search by string_view without building
// a string.
std::map<std::string, const ClassInfo*, std::less<>>& Map() {
    static std::map<std::string, const ClassInfo*, std::less<>> map;
    return map;
}
}  // namespace

void Register(const ClassInfo& info) {
    // emplace keeps the first entry, so a second class of the same name is logged and Find goes on
    // returning the first. Registering the same ClassInfo twice is silent.
    auto [it, inserted] = Map().emplace(info.name, &info);
    if (!inserted && it->second != &info)
        Log::Error("two classes are registered under the name '" + info.name + "'");
}

const ClassInfo* Find(std::string_view name) {
    auto it = Map().find(name);
    return it != Map().end() ? it->second : nullptr;
}

std::vector<const ClassInfo*> All() {
    std::vector<const ClassInfo*> out;
    for (auto& [name, info] : Map()) out.push_back(info);
    return out;
}
}  // namespace ClassRegistry

}  // namespace engine
