// The activation and destruction rules of scene objects and components (internal).
#pragma once

namespace engine {

class GameObject;
class Component;

class Lifecycle {
public:
    // Brings the object's activeInHierarchy in line with its own flag and its parents',
    // running Awake/OnEnable or OnDisable below it as needed.
    static void Refresh(GameObject* go);
    static bool ShouldBeActive(const GameObject* go);
    static void Activate(GameObject* go);
    static void Deactivate(GameObject* go);
    static void Enable(Component* c);
    static void Disable(Component* c);
    // Destruction in two steps: every exit (OnDisable, OnDestroy) below the object runs
    // while everything is still readable; freeing comes after.
    static void RunExits(GameObject* go);
    static void RunExits(Component* c);
    static void Free(GameObject* go);
    static void Free(Component* c);
    // Runs a lifecycle call; what it throws is logged and the frame goes on.
    template <class F>
    static void SafeCall(Component* c, const char* what, F&& f) {
        try {
            f();
        } catch (...) {
            LogFailure(c, what);
        }
    }

private:
    // Logs the exception being handled at error level, naming the call and the component.
    static void LogFailure(Component* c, const char* what);
};

}  // namespace engine
