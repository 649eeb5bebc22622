// What loading one data file needs: where we are (for error messages naming file, object,
// component and field), the local ids of the file, and the references to resolve once
// every object of the file exists.
#pragma once
#include "engine/data/JsonExcerpt.h"
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Object;
class GameObject;
using Json = nlohmann::json;

// What one load shares between the file and every template file it builds: the chain of
// templates being built (to name a cycle) and the count of objects built so far.
struct LoadBudget {
    std::vector<std::string> templateChain;
    size_t objects = 0;
    bool exhausted = false;  // the object limit was reached: building stops
    bool tooDeep = false;    // the nesting limit was reported (once per load)
};

class LoadContext {
public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}
    LoadContext(const LoadContext&) = delete;
    LoadContext& operator=(const LoadContext&) = delete;

    const std::string& file() const { return file_; }

    // Where errors happen: set by the loader while it walks the file.
    std::string objectPath;
    std::string componentClass;
    void PushField(std::string name) { fields_.push_back(std::move(name)); }
    void PopField() { fields_.pop_back(); }

    // "scenes/boot.json: object 'Game/Input', component 'InputManager', field 'speed'"
    std::string Where() const;
    // Records an error: "<where>: expected <expected>, got <value>".
    void Fail(const std::string& expected, const Json& got);
    void Error(const std::string& message);
    const std::vector<std::string>& errors() const { return errors_; }
    bool failed() const { return !errors_.empty(); }
    // Throws engine::Error with every recorded error, one per line, when there are any.
    void ThrowIfFailed() const;

    // Local ids of objects and components of this file.
    void Define(long long id, Object* object);
    Object* Lookup(long long id) const;

    // Resolves {"ref": id} or {"ref": id, "path": "Child/Grandchild"} to an object or
    // component of this file; records an error (with `where`) and gives null when it can't.
    Object* ResolveRef(const Json& value, const std::string& where);

    // Work that must wait until every object of the file exists (references).
    void Defer(std::function<void(LoadContext&)> work) { deferred_.push_back(std::move(work)); }
    void RunDeferred();

    // True while validating only (tools/check): nothing is run.
    bool checkOnly = false;

    // A template file built for this one shares its budget.
    LoadBudget& budget() { return *budget_; }
    void ShareBudgetOf(LoadContext& outer) { budget_ = outer.budget_; }
    // Counts one more object; false (with one error naming the limit) when the load has
    // reached DataLimits::kMaxObjectsPerLoad.
    bool CountObject();

private:
    std::string file_;
    std::vector<std::string> fields_;
    std::vector<std::string> errors_;
    std::unordered_map<long long, Object*> ids_;
    std::vector<std::function<void(LoadContext&)>> deferred_;
    LoadBudget ownBudget_;
    LoadBudget* budget_ = &ownBudget_;
};


// The map from originals to copies while a live object is instantiated.
class CopyContext {
public:
    void Map(const Object* original, Object* copy) { map_[original] = copy; }
    // The copy of `original` when it lies inside the copied hierarchy, else `original`.
    Object* Remap(Object* original) const {
        auto it = map_.find(original);
        return it != map_.end() ? it->second : original;
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

}  // namespace engine
