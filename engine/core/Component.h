// A behaviour attached to a scene object. The frame loop calls its lifecycle in a fixed
// order: Awake once at the first activation in the hierarchy, OnEnable/OnDisable each time
// it becomes or stops being active and enabled, Start once before its first Update,
// LateUpdate or FixedUpdate, then Update, LateUpdate and FixedUpdate, and OnDestroy.
#pragma once
#include <string>
#include <vector>
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/Reflect.h"

namespace engine {

class GameObject;
class Transform;
class Runtime;
struct Collision2D;
class Collider2D;
class Joint2D;

class Component : public Object {
public:
    using Super = Object;
    static constexpr const char* kClassName = "Component";
    const ClassInfo& classInfo() const override;

    Component();
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    bool enabled() const { return enabled_; }
    // Enabling or disabling runs OnEnable/OnDisable when the object is active in the hierarchy.
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return inWorld_; }

    // Lifecycle. Overrides need not call these empty base versions.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics calls, made by the physics world after each step to every enabled component
    // of the objects involved.
    virtual void OnCollisionEnter2D(const Collision2D& collision) {}
    virtual void OnCollisionStay2D(const Collision2D& collision) {}
    virtual void OnCollisionExit2D(const Collision2D& collision) {}
    virtual void OnTriggerEnter2D(Collider2D* other) {}
    virtual void OnTriggerStay2D(Collider2D* other) {}
    virtual void OnTriggerExit2D(Collider2D* other) {}
    virtual void OnJointBreak2D(Joint2D* joint) {}

    // Routines run until they finish, are stopped, or this component's object is
    // deactivated or destroyed (disabling the component alone does not stop them).
    // The routine runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Finding, relative to this component's object.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // "Object/Child (ClassName)": for messages.
    std::string DebugName() const;

    bool wasAwoken() const { return awoken_; }
    bool wasStarted() const { return started_; }
    bool isDestroying() const { return destroying_; }

private:
    friend class GameObject;
    friend class Runtime;
    friend class Lifecycle;
    friend class ObjectBuilder;
    friend class Cloner;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool inWorld_ = false;      // between OnEnable and OnDisable
    bool startQueued_ = false;  // waiting in the runtime's start list
    bool destroying_ = false;   // Destroy was called; goes at the end of the frame
    int listIndex_ = -1;        // place in the runtime's update list
    const ClassInfo* class_ = nullptr;  // classInfo(), kept for the frame loop's hot path
    std::vector<RoutineHandle> routines_;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
}  // namespace engine
