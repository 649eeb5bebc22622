// A scene object: a name, an own active flag, a layer, a Transform, an ordered list of
// components and child objects. It belongs to a scene (roots) or to its parent (children).
// Create objects with GameObject::Create or by instantiating templates; never delete them:
// Destroy (end of frame) or DestroyImmediate.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/Object.h"
#include "engine/data/Reflect.h"

namespace engine {

class Component;
class Transform;
class Scene;

class GameObject final : public Object {
public:
    using Super = Object;
    static constexpr const char* kClassName = "GameObject";
    const ClassInfo& classInfo() const override;
    static void Reflect(Reflector<GameObject>& r);

    // An active object at the root of the home scene (the first loaded), or under parent.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    GameObject();
    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene* scene() const;
    int layer = 0;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation runs Awake (first time) and OnEnable of the components now, parents first;
    // deactivation runs OnDisable and stops the routines of every component below.
    void SetActive(bool active);

    // Adds a component; Awake and OnEnable run before this returns when the object is active.
    template <class T>
    T* AddComponent();
    Component* AddComponent(const ClassInfo& cls);

    // First component that is a T (classes or interfaces), or null.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Depth first: this object, then each child in order, recursively.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then its parents.
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // "Root/Child/Grandchild": for messages.
    std::string path() const;
    bool isDestroying() const { return destroying_; }

private:
    friend class Transform;
    friend class Scene;
    friend class Lifecycle;
    friend class Runtime;
    friend class ObjectBuilder;
    friend class Cloner;
    friend class SceneManager;

    Component* AttachComponent(Component* component);  // takes ownership, no lifecycle
    void ForEachMatching(const std::function<bool(Component*)>& visit, bool includeInactive,
                         bool recurse) const;

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots; children ask their root
    GameObject* parent_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

}  // namespace engine

#include "engine/core/Component.h"

namespace engine {

template <class T>
T* GameObject::AddComponent() {
    return static_cast<T*>(AddComponent(TypeOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    ForEachMatching(
        [&](Component* c) {
            found = dynamic_cast<T*>(c);
            return found != nullptr;
        },
        includeInactive, true);
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    ForEachMatching(
        [&](Component* c) {
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
            return false;
        },
        includeInactive, true);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace engine
