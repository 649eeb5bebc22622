// Builds scene objects from the JSON of a scene or template file (internal to loading).
//   object   := {"id", "name", "active", "layer", "position", "rotation", "scale",
//                "components": [{"id", "class", "enabled", "fields": {...}}],
//                "children": [object...]}
//   instance := {"id", "template": path, "name", "active", "position", "rotation", "scale",
//                "overrides": [{"path": "Child/Name", "class": "X", "active", "fields": {...}}],
//                "components": [...], "children": [...]}
// Built objects are detached and inert: no lifecycle runs until they are attached.
#pragma once
#include <memory>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/data/LoadContext.h"

namespace engine {

class ObjectBuilder {
public:
    explicit ObjectBuilder(LoadContext& ctx) : ctx_(ctx) {}

    // Builds one object and its children. Errors are recorded in the context; the
    // result may then be partial and must not be used.
    std::unique_ptr<GameObject> Build(const Json& object);

    // Builds the root of a template file in a context of its own (its ids are its own).
    static std::unique_ptr<GameObject> BuildTemplate(std::string_view path, LoadContext& outer,
                                                     int depth = 0);

    // Attaches a built root (to a scene, or under a parent) and activates it when its new
    // place is active.
    static GameObject* Attach(std::unique_ptr<GameObject> root, class Scene* scene,
                              Transform* parent);

private:
    std::unique_ptr<GameObject> BuildPlain(const Json& j);
    std::unique_ptr<GameObject> BuildInstance(const Json& j);
    void ReadPlacement(GameObject& go, const Json& j);
    void ReadComponents(GameObject& go, const Json& list);
    void ReadChildren(GameObject& go, const Json& list);
    void ReadFields(Component& c, const Json& fields);
    void ApplyOverride(GameObject& root, const Json& o);

    LoadContext& ctx_;
    int depth_ = 0;
};

}  // namespace engine
