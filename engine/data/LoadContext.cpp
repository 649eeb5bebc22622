/*
 * Keeps the state of loading one file and gathers its errors, so that one load can report many
 * mistakes. The loader updates the public path members and the field stack as it walks, and
 * Where() turns them into the prefix of a message. Define enters ids during the walk, while
 * references wait in deferred_ until RunDeferred, when ResolveRef can find their targets.
 * ThrowIfFailed belongs after both, since each can add errors.
 */
#include "engine/data/LoadContext.h"

#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/DataLimits.h"
#include "engine/data/JsonExcerpt.h"

namespace engine {

std::string LoadContext::Where() const {
    std::string w = file_;
    if (!objectPath.empty()) w += ": object '" + objectPath + "'";
    if (!componentClass.empty()) w += ", component '" + componentClass + "'";
    if (!fields_.empty()) {
        std::string f;
        // A part that starts with a bracket joins without a dot: "points", "[2]", "x" become
        // points[2].x.
        for (auto& part : fields_) f += (f.empty() || part[0] == '[') ? part : "." + part;
        w += ", field '" + f + "'";
    }
    return w;
}

void LoadContext::Fail(const std::string& expected, const Json& got) {
    errors_.push_back(Where() + ": expected " + expected + ", got " + JsonExcerpt(got));
}

bool LoadContext::CountObject() {
    LoadBudget& b = *budget_;
    if (b.exhausted) return false;
    // The object that reaches the limit still passes. The next one sets exhausted and records the
    // error; later calls return above without a second message.
    if (++b.objects <= DataLimits::kMaxObjectsPerLoad) return true;
    b.exhausted = true;
    errors_.push_back(Where() + ": the load would build more than " +
                      std::to_string(DataLimits::kMaxObjectsPerLoad) +
                      " objects (templates fanned out into templates?)");
    return false;
}

void LoadContext::Error(const std::string& message) { errors_.push_back(message); }

void LoadContext::ThrowIfFailed() const {
    if (errors_.empty()) return;
    std::string all;
    for (auto& e : errors_) all += (all.empty() ? "" : "\n") + e;
    throw engine::Error(all);
}

void LoadContext::Define(long long id, Object* object) {
    // emplace keeps the first object under a repeated id, so Lookup goes on finding that one.
    auto [it, inserted] = ids_.emplace(id, object);
    if (!inserted) errors_.push_back(Where() + ": id " + std::to_string(id) + " is used twice");
}

Object* LoadContext::Lookup(long long id) const {
    auto it = ids_.find(id);
    return it != ids_.end() ? it->second : nullptr;
}

Object* LoadContext::ResolveRef(const Json& value, const std::string& where) {
    // The caller must have checked that value is an object with "ref": operator[] on a const Json
    // can't add a missing key.
    const Json& ref = value["ref"];
    if (!ref.is_number_integer()) {
        errors_.push_back(where + ": \"ref\" must be a whole-number id, got " + JsonExcerpt(ref));
        return nullptr;
    }
    Object* o = Lookup(ref.get<long long>());
    if (!o) {
        errors_.push_back(where + ": no object or component has id " + ref.dump() + " in " + file_);
        return nullptr;
    }
    if (value.contains("path")) {
        if (!value["path"].is_string()) {
            errors_.push_back(where + ": \"path\" must be a string of child names");
            return nullptr;
        }
        GameObject* go = dynamic_cast<GameObject*>(o);
        if (!go) {
            errors_.push_back(where + ": \"path\" needs an object id, but id " + ref.dump() +
                              " is a component");
            return nullptr;
        }
        std::string path = value["path"].get<std::string>();
        Transform* t = go->transform()->Find(path);
        if (!t) {
            errors_.push_back(where + ": object '" + go->path() + "' has no child '" + path + "'");
            return nullptr;
        }
        o = t->gameObject();
    }
    return o;
}

void LoadContext::RunDeferred() {
    // Deferred work may defer more (a reference found inside a resolved one).
    for (size_t i = 0; i < deferred_.size(); ++i) {
        // Moved out before the call, since a Defer inside it may reallocate deferred_ and with it
        // the function being run.
        auto work = std::move(deferred_[i]);
        work(*this);
    }
    deferred_.clear();
}

}  // namespace engine
