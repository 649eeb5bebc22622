/*
 * Loads, unloads and looks up scenes on the current Runtime. A load goes from JSON through
 * ObjectBuilder to a list of unowned roots, and only once that has succeeded are old scenes
 * unloaded, the new one created, its roots attached and woken, and OnSceneLoaded raised. All of it
 * happens inside the call, so the operations returned are already done.
 */
#include "engine/data/SceneManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/DataPaths.h"
#include "engine/data/ObjectBuilder.h"

namespace engine {

// Copies of an operation share one state, so a callback added through one copy is seen by the
// others.
void SceneOperation::OnCompleted(std::function<void()> callback) const {
    if (state_->done)
        callback();
    else
        state_->callbacks.push_back(std::move(callback));
}

std::string SceneManager::ScenePath(std::string_view name) {
    return "scenes/" + std::string(name) + ".json";
}

Event<Scene*>& SceneManager::OnSceneLoaded() {
    static Event<Scene*> event;
    return event;
}

Scene& SceneManager::LoadSceneFromJson(std::string name, const nlohmann::json& json,
                                       LoadSceneMode mode) {
    Runtime& rt = Runtime::current();
    std::string file = ScenePath(name);
    // Everything is built and checked before anything runs: a broken file loads nothing.
    LoadContext ctx(file);
    std::vector<std::unique_ptr<GameObject>> roots = ObjectBuilder::BuildScene(json, ctx);
    // Deferred work comes before ThrowIfFailed so that errors it records in the context still stop
    // the load, while the scenes already loaded are untouched.
    ctx.RunDeferred();
    ctx.ThrowIfFailed();

    if (mode == LoadSceneMode::Single) {
        // Asking for the persistent scene here must not make one: that would change the
        // list being walked.
        Scene* keep = rt.persistentSceneOrNull();
        // Gathered first so that rt.scenes() is not being walked while scenes are unloaded. With
        // no persistent scene, keep is null and every scene is listed.
        std::vector<Scene*> others;
        for (auto& s : rt.scenes())
            if (s.get() != keep) others.push_back(s.get());
        for (Scene* s : others) rt.UnloadSceneNow(*s);
    }
    Scene& scene = rt.CreateScene(std::move(name));
    for (auto& r : roots) r->scene_ = &scene;
    // All roots join first, then wake up root by root.
    std::vector<GameObject*> raw;
    // Ownership moves into the scene, leaving the entries of roots null, so raw keeps the
    // addresses for the wake-up loop. That loop also avoids walking scene.roots_, which waking
    // code can change, for instance through PersistAcrossScenes.
    for (auto& r : roots) {
        raw.push_back(r.get());
        scene.roots_.push_back(std::move(r));
    }
    for (GameObject* go : raw) Lifecycle::Refresh(go);
    OnSceneLoaded().Raise(&scene);
    return scene;
}

SceneOperation SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    // A file that cannot be read throws here, before any scene is touched.
    nlohmann::json json = DataPaths::ReadJson(ScenePath(name));
    SceneOperation op;
    op.state_->scene = &LoadSceneFromJson(std::string(name), json, mode);
    op.state_->done = true;
    auto callbacks = std::move(op.state_->callbacks);
    for (auto& c : callbacks) c();
    return op;
}

// An unknown name is an error here, and the operation returned for a successful unload has a null
// scene().
SceneOperation SceneManager::UnloadScene(std::string_view name) {
    Runtime& rt = Runtime::current();
    Scene* scene = rt.FindScene(name);
    if (!scene) throw Error("UnloadScene: no scene '" + std::string(name) + "' is loaded");
    rt.UnloadSceneNow(*scene);
    SceneOperation op;
    op.state_->done = true;
    return op;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    return Runtime::current().FindScene(name);
}

bool SceneManager::IsSceneLoaded(std::string_view name) {
    Scene* s = GetSceneByName(name);
    // A scene can be found by name and still not count as loaded.
    return s && s->isLoaded();
}

void SceneManager::PersistAcrossScenes(GameObject* object) {
    if (!object) return;
    if (object->parent()) {
        // Only whole roots can move between scenes: take the root along.
        object = object->transform()->root()->gameObject();
    }
    Scene* from = object->scene();
    // Unlike persistentSceneOrNull in the loader, this call may create the scene, which is fine as
    // no scene list is being walked.
    Scene& to = Runtime::current().persistentScene();
    // An object already kept, or one that belongs to no scene, is left as it is.
    if (from == &to || !from) return;
    auto it = std::find_if(from->roots_.begin(), from->roots_.end(),
                           [object](auto& p) { return p.get() == object; });
    if (it == from->roots_.end()) return;
    // The pointer is taken out before the erase; erasing an entry that still owned the object
    // would destroy it.
    std::unique_ptr<GameObject> owned = std::move(*it);
    from->roots_.erase(it);
    owned->scene_ = &to;
    to.roots_.push_back(std::move(owned));
}

}  // namespace engine
