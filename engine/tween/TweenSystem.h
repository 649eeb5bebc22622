// Steps every running tween once per frame, after the routines (the frame's phase 4).
// Added to the runtime by the first tween; it lives and dies with that runtime.
#pragma once
#include <memory>
#include <vector>
#include "engine/core/System.h"

namespace engine {

class GameObject;
struct TweenState;

class TweenSystem final : public System {
public:
    void Add(std::shared_ptr<TweenState> tween);
    void CancelAll(const GameObject* owner);
    bool IsTweening(const GameObject* owner) const;
    int runningCount() const;

    void OnAfterUpdate() override;
    void OnShutdown() override;

private:
    void Step(TweenState& tween);
    void RemoveStopped();
    std::vector<std::shared_ptr<TweenState>> tweens_;
};

}  // namespace engine
