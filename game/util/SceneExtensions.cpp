/*
 * Runs actions later through small coroutines started on a host component, and adds helpers for
 * active flags, torque and shaking. Each coroutine takes its action by value, so the action lives
 * in the coroutine's own frame until it is called. The shake is a tween whose callbacks hold their
 * own copy of the curve and a reference to the transform, so they do not depend on the caller's
 * arguments.
 */
#include "game/util/SceneExtensions.h"

#include <memory>
#include "engine/core/Error.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game::SceneExtensions {
namespace {

constexpr float kShakeDuration = 0.5f;
constexpr float kShakeStartSpeed = 15;
constexpr float kShakeEndSpeed = 1;

// The routines are captureless lambdas rather than free functions: clang 14 cannot emit a free
// coroutine under -fsanitize=function together with coverage counters (the fuzzing build).
const auto AfterSeconds = [](float delay, Action action) -> engine::Routine {
    co_await engine::Seconds{delay};
    action();
};

const auto AfterOneFrame = [](Action action) -> engine::Routine {
    co_await engine::NextFrame{};
    action();
};

const auto AtEndOfFrame = [](Action action) -> engine::Routine {
    co_await engine::EndOfFrame{};
    action();
};

void RequireHost(const engine::Component* host, const char* what) {
    if (!host) throw engine::Error(std::string(what) + ": no host component given");
}

}  // namespace

engine::RoutineHandle DelayedAction(engine::Component* host, float delay, Action action) {
    // Comes before the host check, so a delay of 0 works with a null host too. No routine is
    // started, hence the empty handle.
    if (delay == 0) {
        action();
        return {};
    }
    RequireHost(host, "DelayedAction");
    return host->StartRoutine(AfterSeconds(delay, std::move(action)));
}

engine::RoutineHandle DelayedActionOneFrame(engine::Component* host, Action action) {
    RequireHost(host, "DelayedActionOneFrame");
    return host->StartRoutine(AfterOneFrame(std::move(action)));
}

void DoActionAtEndOfFrame(engine::Component* host, Action action) {
    RequireHost(host, "DoActionAtEndOfFrame");
    if (!host->gameObject()->activeInHierarchy()) return;
    host->StartRoutine(AtEndOfFrame(std::move(action)));
}

void SetActiveWithCheck(engine::GameObject* object, bool active) {
    // A null object is ignored. The comparison uses the object's own flag, so an inactive parent
    // makes no difference.
    if (object && object->activeSelf() != active) object->SetActive(active);
}

void AddTorqueAtPosition(engine::Rigidbody2D* body, float torque, engine::Vec2 rotationPoint,
                         engine::ForceMode2D forceMode) {
    if (!body) throw engine::Error("AddTorqueAtPosition: no body given");
    // With torque 3 and inertia 2 the force is 6; each of the two pushes acts 1 unit from the
    // point and adds -6, for a net torque of -12.
    float force = torque * body->inertia();
    body->AddForceAtPosition({0, -force}, rotationPoint + engine::Vec2(1, 0), forceMode);
    body->AddForceAtPosition({0, force}, rotationPoint - engine::Vec2(1, 0), forceMode);
}

engine::Tween Shake(engine::Component* component, const engine::Curve& shakeStrengthCurve,
                    engine::Vec2 strength) {
    if (!component) throw engine::Error("Shake: no component given");
    // Shared, so that each copy of the callback advances the same noise time, which a plain
    // by-value capture could not.
    auto noiseTime = std::make_shared<float>(0.0f);
    engine::Ref<engine::Transform> target = component->transform();
    engine::Curve curve = shakeStrengthCurve;
    return engine::Tween::Value(component->gameObject(), 0, 1, kShakeDuration)
        .OnUpdate([noiseTime, target, curve, strength](float lerp) {
            engine::Transform* t = target.get();
            if (!t) return;
            // Falls in a straight line: halfway through, 15 + 0.5 * (1 - 15) = 8.
            float speed = kShakeStartSpeed +
                          engine::Mathf::Clamp01(lerp) * (kShakeEndSpeed - kShakeStartSpeed);
            *noiseTime += engine::Time::deltaTime() * speed;
            float nx = engine::Mathf::PerlinNoise(*noiseTime, 0);
            float ny = engine::Mathf::PerlinNoise(0, *noiseTime);
            // Stretches the tween's 0 to 1 over the curve: with the last key at 2, a lerp of 0.25
            // reads the curve at 0.5.
            float c = curve.Evaluate(curve.lastKeyTime() * lerp);
            // Noise of 0.5 means no offset; noise of 0.75 with strength 2 and a curve value of 1
            // gives 0.5.
            t->SetLocalPosition({(nx - 0.5f) * strength.x * c, (ny - 0.5f) * strength.y * c, 0});
        })
        .OnComplete([target] {
            if (engine::Transform* t = target.get()) t->SetLocalPosition({0, 0, 0});
        });
}

}  // namespace game::SceneExtensions
