// The runtime's scenes and the destruction of objects: every exit first, then freeing.
#include "engine/core/Runtime.h"

#include <algorithm>
#include "engine/core/Component.h"
#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineState.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

// The first scene in list order that is not the persistent one. When there is none, a scene named
// Home is created, so a caller gets a usable scene even before anything is loaded.
Scene& Runtime::homeScene() {
    for (auto& s : scenes_)
        if (s.get() != persistent_) return *s;
    return CreateScene("Home");
}

Scene& Runtime::CreateScene(std::string name) {
    // Scenes are held by pointer, so references handed out earlier stay valid when the vector
    // grows.
    scenes_.push_back(std::make_unique<Scene>(std::move(name)));
    return *scenes_.back();
}

// Names need not be unique: the earliest scene in the list wins. The result is null when none
// matches.
Scene* Runtime::FindScene(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

Scene& Runtime::persistentScene() {
    if (!persistent_) persistent_ = &CreateScene("PersistAcrossScenes");
    return *persistent_;
}

// The exit loop reads the size again on each round, so a root added by an exit gets its own exits
// run too.
void Runtime::UnloadSceneNow(Scene& scene) {
    // Every exit first, while every object of the scene can still be read ...
    for (size_t i = 0; i < scene.roots_.size(); ++i) Lifecycle::RunExits(scene.roots_[i].get());
    scene.loaded_ = false;
    // ... then free them all.
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == &scene; });
    // Holds the scene until this function returns. Erasing its slot without this would free the
    // scene while its roots are still being popped below.
    std::unique_ptr<Scene> owned;
    if (it != scenes_.end()) {
        owned = std::move(*it);
        scenes_.erase(it);
    }
    // Forgetting the pointer lets persistentScene make a new scene on its next call.
    if (persistent_ == &scene) persistent_ = nullptr;
    while (!scene.roots_.empty()) scene.roots_.pop_back();
}

// Queues the object and leaves it usable until ProcessDestroyQueue runs. Null and objects already
// being destroyed are ignored; transforms and assets throw.
void Runtime::Destroy(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->destroying_) return;
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c))
            throw Error("Destroy: the Transform of '" + c->gameObject()->path() +
                        "' cannot be destroyed alone; destroy its object");
        if (c->destroying_) return;
    } else {
        throw Error("Destroy: '" + object->name + "' is an asset; assets live for the whole run");
    }
    destroyQueue_.emplace_back(object);
}

void Runtime::DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        Lifecycle::RunExits(go);
        Lifecycle::Free(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c))
            throw Error("DestroyImmediate: the Transform of '" + c->gameObject()->path() +
                        "' cannot be destroyed alone; destroy its object");
        Lifecycle::RunExits(c);
        Lifecycle::Free(c);
    } else {
        throw Error("DestroyImmediate: '" + object->name + "' is an asset");
    }
}

void Runtime::ProcessDestroyQueue() {
    // Exits may destroy more; keep going until nothing is left.
    while (!destroyQueue_.empty()) {
        // Taken out first, because an exit that calls Destroy appends to destroyQueue_, which
        // would upset a loop over that same vector. Such additions are handled in the next round.
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : queue)
            if (Object* o = ref.get()) DestroyImmediate(o);
    }
}

void Destroy(Object* object) { Runtime::current().Destroy(object); }
void DestroyImmediate(Object* object) { Runtime::current().DestroyImmediate(object); }

}  // namespace engine
