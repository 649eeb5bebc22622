// Tweens: a float moved from one value to another over a time along an easing curve,
// reporting each new value and its completion. Every tween belongs to a scene object:
// CancelAll(owner) stops them all, and a tween whose owner is destroyed ends silently
// (no completion). Tweens step once per frame, after the routines, on game time (scaled)
// or on real time (unscaled, so they run on while the game is paused).
//
//   Tween::Value(rig, 0, 1, 1.0f).SetEase(Ease::InOutCubic).OnUpdate([this](float v) { lerp = v;
//   });
#pragma once
#include <functional>
#include <memory>
#include "engine/tween/Ease.h"

namespace engine {

class GameObject;
struct TweenState;

// A handle to a tween; default-constructed it refers to none. Copies refer to the same
// tween. A finished tween can still be read; its callbacks are released when it ends.
class Tween {
public:
    Tween() = default;

    // Starts a tween owned by `owner`. Its first step is in the next frame; a duration of 0
    // completes there. Throws engine::Error for a null owner or a negative duration, and
    // when no Runtime is running.
    static Tween Value(GameObject* owner, float from, float to, float duration);

    // Stops every running tween of the owner, without completions.
    static void CancelAll(GameObject* owner);
    static bool IsTweening(GameObject* owner);

    // Setters apply to a running tween and return it for chaining; on none they do nothing.
    Tween& SetEase(Ease ease);
    // Real (unscaled) time instead of game time.
    Tween& SetRealTime(bool realTime = true);
    // Adds a call made at each step with the new value (the last one with `to` exactly).
    Tween& OnUpdate(std::function<void(float)> onUpdate);
    // Adds a call made once when the tween reaches its end, after the last OnUpdate.
    // Calls run in the order they were added.
    Tween& OnComplete(std::function<void()> onComplete);

    // Stops it; no completion follows.
    void Cancel();
    bool isRunning() const;
    explicit operator bool() const { return isRunning(); }
    // The latest value it reported (`from` before its first step).
    float value() const;

private:
    explicit Tween(std::shared_ptr<TweenState> state) : state_(std::move(state)) {}
    std::shared_ptr<TweenState> state_;
};

}  // namespace engine
