// What the tween system keeps of one tween; handles hold it weakly.
#pragma once
#include <functional>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

struct TweenState {
    enum class Status { Running, Completed, Ended };

    Ref<GameObject> owner;
    float from = 0, to = 0, duration = 0;
    float elapsed = 0;
    float value = 0;
    Ease ease = Ease::Linear;
    bool realTime = false;
    // The frame in which it was started: it takes its first step in the next one.
    int startFrame = 0;
    Status status = Status::Running;
    std::vector<std::function<void(float)>> onUpdate;
    std::vector<std::function<void()>> onComplete;
};

}  // namespace engine
