// Small scene helpers many scripts use: running an action later on behalf of a component
// (the "host": the action is dropped when the host's object is deactivated or destroyed
// first), shaking a component's local position, setting an active flag only when it
// changes, and finding components by interface or in inactive children.
#pragma once
#include <functional>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector.h"
#include "engine/data/Curve.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tween.h"

namespace game::SceneExtensions {

using Action = std::function<void()>;

// A delay of exactly 0 calls the action at once, inside this call (even for an inactive
// host). Otherwise the action runs after `delay` seconds of scaled game time; the handle
// can stop it. An inactive host drops it (the engine logs that).
engine::RoutineHandle DelayedAction(engine::Component* host, float delay, Action action);
// Calls the action at the host's next frame.
engine::RoutineHandle DelayedActionOneFrame(engine::Component* host, Action action);
// Calls the action at the end of this frame, after rendering; nothing at all when the
// host's object is not active in the hierarchy.
void DoActionAtEndOfFrame(engine::Component* host, Action action);
// Changes the object's own active flag only when it differs.
void SetActiveWithCheck(engine::GameObject* object, bool active);

// A pure couple about rotationPoint: the forces (0, -torque·I) at rotationPoint + (1, 0)
// and (0, +torque·I) at rotationPoint - (1, 0), I the body's rotational inertia. No net
// force; a net torque of -2·torque·I, so a positive torque turns the body clockwise.
void AddTorqueAtPosition(engine::Rigidbody2D* body, float torque, engine::Vec2 rotationPoint,
                         engine::ForceMode2D forceMode);

// Shakes the component's local position for 0.5 s: Perlin noise slowing from 15 to 1 units
// a second, scaled by `strength` and by the curve (over its keys' time span), then back to
// (0, 0, 0). The tween belongs to the component's object.
engine::Tween Shake(engine::Component* component, const engine::Curve& shakeStrengthCurve,
                    engine::Vec2 strength);

// The object's components that are (or implement) T, in component order.
template <class T>
std::vector<T*> GetComponentsImplementing(const engine::GameObject* object) {
    return object->GetComponents<T>();
}

// Depth first from root: its own T, else the first found in each child in order,
// inactive children included.
template <class T>
T* GetComponentInChildrenIncludeInactive(const engine::GameObject* root) {
    return root->GetComponentInChildren<T>(true);
}

}  // namespace game::SceneExtensions
