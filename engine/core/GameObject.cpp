/*
 * Builds scene objects and keeps the ownership tree: a scene owns its roots, an object owns its
 * children and components. Changes to placement or to the active flag are stored first and then
 * handed to Lifecycle::Refresh, which works out activeInHierarchy_ and runs the callbacks, so
 * callbacks see the object already in place. Searches through children share one depth-first walk
 * that ends as soon as the visitor returns true.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Error.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldTraits.h"

namespace engine {

ENGINE_REGISTER(GameObject)

const ClassInfo& GameObject::classInfo() const { return TypeOf<GameObject>(); }

void GameObject::Reflect(Reflector<GameObject>& r) {
    r.Method("SetActive", &GameObject::SetActive);
}

// The Transform goes in without lifecycle calls and is the first component, so transform_ is set
// before Refresh uses it.
GameObject::GameObject() {
    auto* t = new Transform();
    AttachComponent(t);
    transform_ = t;
}

GameObject::~GameObject() {
    // Children first, then components in reverse order, so nothing outlives what it sits on.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>();
    GameObject* go = owned.get();
    go->name = std::move(name);
    if (parent) {
        go->parent_ = parent->gameObject();
        go->parent_->children_.push_back(std::move(owned));
    } else {
        Scene& home = Runtime::current().homeScene();
        go->scene_ = &home;
        home.roots_.push_back(std::move(owned));
    }
    // Must come after linking: with neither parent_ nor scene_ set, the object would count as
    // inactive.
    Lifecycle::Refresh(go);
    return go;
}

Scene* GameObject::scene() const {
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    return root->scene_;
}

// Under an inactive parent only the own flag changes; Refresh then finds nothing to do and no
// callback runs.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Lifecycle::Refresh(this);
}

Component* GameObject::AttachComponent(Component* component) {
    component->gameObject_ = this;
    // The component is fully constructed by now, so the virtual call yields its most derived
    // class.
    component->class_ = &component->classInfo();
    components_.emplace_back(component);
    return component;
}

Component* GameObject::AddComponent(const ClassInfo& cls) {
    if (cls.kind != ClassKind::Component)
        throw Error("AddComponent: '" + cls.name + "' is not a component class");
    if (!cls.create) throw Error("AddComponent: '" + cls.name + "' is abstract");
    if (&cls == &TypeOf<Transform>())
        throw Error("AddComponent: '" + path() + "' already has its Transform");
    Component* c = AttachComponent(static_cast<Component*>(cls.create()));
    // On an inactive object Awake is left to a later Activate.
    if (activeInHierarchy_) {
        c->awoken_ = true;
        Lifecycle::SafeCall(c, "Awake", [c] { c->Awake(); });
        // Awake may have disabled, destroyed or already enabled the component, or deactivated the
        // object, so everything is checked again; otherwise OnEnable could run twice.
        if (c->enabled_ && activeInHierarchy_ && !c->inWorld_ && !c->destroying_)
            Lifecycle::Enable(c);
    }
    return c;
}

void GameObject::ForEachMatching(const std::function<bool(Component*)>& visit,
                                 bool includeInactive, bool recurse) const {
    // Depth first: the object's own components, then each child's subtree in order.
    struct Walker {
        const std::function<bool(Component*)>& visit;
        bool includeInactive;
        bool Walk(const GameObject* go) {
            // An inactive object hides its whole subtree, not just its own components.
            if (!includeInactive && !go->activeInHierarchy_) return false;
            for (auto& c : go->components_)
                if (visit(c.get())) return true;
            for (auto& child : go->children_)
                if (Walk(child.get())) return true;
            return false;
        }
    };
    Walker w{visit, includeInactive};
    if (recurse) {
        w.Walk(this);
    } else {
        for (auto& c : components_)
            if (visit(c.get())) return;
    }
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name : name;
}

}  // namespace engine
