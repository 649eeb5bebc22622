/*
 * Turns changes of flags and placement into Awake, OnEnable, OnDisable and OnDestroy calls.
 * Refresh walks a subtree through Activate or Deactivate only when the wanted state differs from
 * activeInHierarchy_. Callbacks may re-enter this code, so awoken_, inWorld_ and the active flag
 * are set before the callback that goes with them. Destruction needs RunExits first and Free after
 * it, because OnDestroy may still read the object and its relatives.
 */
#include "engine/core/Lifecycle.h"

#include <algorithm>
#include <exception>
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

// The bare throw rethrows the exception being handled, so this may only be called from inside a
// catch block, as SafeCall does; elsewhere it would end the program.
void Lifecycle::LogFailure(Component* c, const char* what) {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " of " + c->DebugName() + " failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + " of " + c->DebugName() + " failed");
    }
}

bool Lifecycle::ShouldBeActive(const GameObject* go) {
    // The parent's activeInHierarchy_ already sums up all ancestors, so one step up is enough. A
    // root counts as active only in a loaded scene.
    if (!go->activeSelf_ || go->destroying_) return false;
    if (go->parent_) return go->parent_->activeInHierarchy_;
    return go->scene_ != nullptr && go->scene_->isLoaded();
}

void Lifecycle::Refresh(GameObject* go) {
    // Every way of placing an object in the hierarchy ends here.
    go->transform()->NoteParent();
    bool want = ShouldBeActive(go);
    // Moving an object between two active parents therefore fires no callbacks.
    if (want == go->activeInHierarchy_) return;
    if (want)
        Activate(go);
    else
        Deactivate(go);
}

void Lifecycle::Activate(GameObject* go) {
    go->activeInHierarchy_ = true;
    // Index loops: a callback may add components or children while we walk.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        if (!go->activeInHierarchy_) return;  // a callback deactivated us
        Component* c = go->components_[i].get();
        if (c->destroying_) continue;
        if (!c->awoken_) {
            // Set before the call, so an Awake that switches its object off and on again does not
            // run twice.
            c->awoken_ = true;
            SafeCall(c, "Awake", [c] { c->Awake(); });
        }
        if (c->enabled_ && !c->inWorld_ && go->activeInHierarchy_ && !c->destroying_) Enable(c);
    }
    for (size_t i = 0; i < go->children_.size(); ++i) {
        if (!go->activeInHierarchy_) return;
        GameObject* child = go->children_[i].get();
        // A child switched off by its own flag keeps its subtree off; one that a callback has
        // already activated is skipped.
        if (child->activeSelf_ && !child->activeInHierarchy_ && !child->destroying_)
            Activate(child);
    }
}

void Lifecycle::Deactivate(GameObject* go) {
    // Cleared first, so an Activate loop still running further up the stack stops at its next
    // check.
    go->activeInHierarchy_ = false;
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (c->inWorld_) Disable(c);
        c->StopAllRoutines();
    }
    for (size_t i = 0; i < go->children_.size(); ++i) {
        GameObject* child = go->children_[i].get();
        if (child->activeInHierarchy_) Deactivate(child);
    }
}

void Lifecycle::Enable(Component* c) {
    // A throwing OnEnable is only logged: the component stays in the world and later gets its
    // OnDisable.
    c->inWorld_ = true;
    Runtime::current().EnterWorld(c);
    SafeCall(c, "OnEnable", [c] { c->OnEnable(); });
}

void Lifecycle::Disable(Component* c) {
    c->inWorld_ = false;
    Runtime::current().LeaveWorld(c);
    SafeCall(c, "OnDisable", [c] { c->OnDisable(); });
}

void Lifecycle::RunExits(GameObject* go) {
    // Deactivate covers the whole subtree, so every OnDisable in it comes before the first
    // OnDestroy.
    if (go->activeInHierarchy_) Deactivate(go);
    go->destroying_ = true;
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        c->destroying_ = true;
        c->StopAllRoutines();
        // Only what woke up hears of its end.
        if (c->awoken_) SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
    for (size_t i = 0; i < go->children_.size(); ++i) RunExits(go->children_[i].get());
}

void Lifecycle::RunExits(Component* c) {
    if (c->inWorld_) Disable(c);
    c->destroying_ = true;
    c->StopAllRoutines();
    if (c->awoken_) SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
}

namespace {
template <class T>
std::unique_ptr<T> Detach(std::vector<std::unique_ptr<T>>& list, const T* item) {
    auto it = std::find_if(list.begin(), list.end(), [item](auto& p) { return p.get() == item; });
    if (it == list.end()) return nullptr;
    // Ownership moves out before the erase, so the destructor runs later, when the list is whole
    // again.
    std::unique_ptr<T> owned = std::move(*it);
    list.erase(it);
    return owned;
}
}  // namespace

void Lifecycle::Free(GameObject* go) {
    std::unique_ptr<GameObject> owned;
    if (go->parent_)
        owned = Detach(go->parent_->children_, go);
    else if (go->scene_)
        owned = Detach(go->scene_->roots_, go);
    // `owned` frees the object, its components and its children here; their handles
    // read null from now on.
}

void Lifecycle::Free(Component* c) {
    auto owned = Detach(c->gameObject_->components_, c);
}

}  // namespace engine
