/*
 * Reads, copies and writes reflected data where no template is needed: number lists, colours and
 * nested structs walked through their ClassInfo. Bad input is reported to the LoadContext and the
 * remaining fields are still read, so one load can gather several errors. ForEachField does the
 * walk for whole objects, whose fields may be spread over a chain of base classes.
 */
#include "engine/data/FieldTraits.h"

#include <cstdlib>

namespace engine {

namespace detail {
// On false, out may already hold the leading numbers, so callers pass a temporary with room for
// max floats. Entries past j.size() keep the caller's values, which is how a three-number colour
// gets alpha 1.
bool ReadNumbers(const Json& j, size_t min, size_t max, float* out) {
    if (!j.is_array() || j.size() < min || j.size() > max) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!IsFloat(j[i])) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

std::string DescribeObject(Object* o) {
    if (auto* go = dynamic_cast<GameObject*>(o)) return "object '" + go->path() + "'";
    if (auto* c = dynamic_cast<Component*>(o)) return c->DebugName();
    return "'" + o->name + "'";
}
}  // namespace detail

void FieldTraits<Color>::Read(Color& v, const Json& j, LoadContext& ctx) {
    float n[4] = {0, 0, 0, 1};
    if (detail::ReadNumbers(j, 3, 4, n)) {
        v = {n[0], n[1], n[2], n[3]};
        return;
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            // Both digits are known to be hex by now: "#ff8000" gives 255, 128 and 0, stored as 1,
            // about 0.502 and 0.
            auto channel = [&](size_t at) {
                return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
            };
            v = {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
            return;
        }
    }
    ctx.Fail(Name(), j);
}

void ReadStructFields(const ClassInfo& cls, void* self, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Fail("an object with the fields of " + cls.name, j);
        return;
    }
    for (auto& [key, value] : j.items()) {
        const FieldInfo* f = cls.FindField(key);
        if (!f) {
            ctx.Error(ctx.Where() + ": " + cls.name + " has no field '" + key + "'");
            continue;
        }
        // Errors raised inside read take their location from this stack, so each push needs its
        // pop.
        ctx.PushField(key);
        f->read(self, value, ctx);
        ctx.PopField();
    }
}

void CopyStructFields(const ClassInfo& cls, const void* src, void* dst, CopyContext& ctx) {
    for (const FieldInfo* f : cls.AllFields()) f->copy(src, dst, ctx);
}

Json WriteStructFields(const ClassInfo& cls, const void* self) {
    Json out = Json::object();
    for (const FieldInfo* f : cls.AllFields()) out[f->name] = f->write(self);
    return out;
}

void ForEachField(const ClassInfo& cls, Object* self,
                  const std::function<void(const FieldInfo&, void*)>& fn) {
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = &cls; c; c = c->base) chain.push_back(c);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if ((*it)->fields.empty()) continue;
        // A base class part may lie at another address than self, so toSelf converts the pointer
        // where the class supplies it.
        void* at = (*it)->toSelf ? (*it)->toSelf(self) : self;
        for (auto& f : (*it)->fields) fn(f, at);
    }
}

}  // namespace engine
