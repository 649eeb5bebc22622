// Builds scene objects from the JSON of a scene or template file (internal to loading).
//   object   := {"id", "name", "active", "layer", "position", "rotation", "scale",
//                "components": [{"id", "class", "enabled", "fields": {...}}],
//                "children": [object...]}
//   instance := {"id", "template": path, "name", "active", "position", "rotation", "scale",
//                "overrides": [{"path": "Child/Name", "class": "X", "active", "fields": {...}}],
//                "components": [...], "children": [...]}
// Built objects are detached and inert: no lifecycle runs until they are attached.
// The limits of engine/data/DataLimits.h hold: objects nest at most kMaxObjectDepth deep
// (through templates too), templates kMaxTemplateDepth deep and never in a cycle, and one
// load builds at most kMaxObjectsPerLoad objects.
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

    // Builds the root of a template file in a context of its own (its ids are its own);
    // `templateDepth` and `objectDepth` say how deep the instance sits.
    static std::unique_ptr<GameObject> BuildTemplate(std::string_view path, LoadContext& outer,
                                                     int templateDepth = 0, int objectDepth = 0);

    // Builds the root objects of a scene file ({"objects": [...]}).
    static std::vector<std::unique_ptr<GameObject>> BuildScene(const Json& file, LoadContext& ctx);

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
    int templateDepth_ = 0;
    int objectDepth_ = 0;  // parents above the object being built
};

}  // namespace engine
