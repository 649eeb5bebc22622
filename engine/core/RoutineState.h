// The scheduler's record of one started routine (internal to the engine).
#pragma once
#include <functional>
#include <memory>
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

struct RoutineState {
    enum class Wait { None, Frame, Seconds, RealSeconds, Fixed, EndOfFrame, Until, Routine };

    Routine::Handle handle;
    Ref<Component> owner;
    std::weak_ptr<RoutineState> self;

    Wait wait = Wait::None;
    double wakeTime = 0;
    long long parkedAt = 0;  // frame (or fixed step) in which it parked
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> awaited;
    std::weak_ptr<RoutineState> waiter;  // a routine awaiting this one

    uint32_t token = 0;  // bumped on every park; stale list entries are skipped
    bool done = false;
    bool stopped = false;
    bool running = false;

    bool finished() const { return done || stopped; }
};

}  // namespace engine
